#pragma once
// Adds the "player" and "sounds" sections to the state dump.
void registerServiceDumps();
