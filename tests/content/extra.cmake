# The content checks decode every sound with SDL_mixer themselves (the game
# opens it only when an audio device is).
target_link_libraries(tests_content PRIVATE tess::sdl_mixer)
