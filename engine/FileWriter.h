#pragma once
// Writes a file off the game's thread (the save record, the settings). The
// game hands over the newest bytes at once; one worker writes them through
// Files::writeAtomic when the game kicks it (once a frame) or, without frames,
// a moment later. Records
// handed over before the worker gets to them are coalesced: only the newest is
// written. A record whose write failed is kept and written again with the next
// hand-over or flush, so the newest record is never dropped.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace eng {

class FileWriter {
public:
    FileWriter() = default;
    // Writes what it holds, then stops the worker.
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // The newest content of `path`; returns its ticket (1, 2, ...), which
    // attempted() and durable() reach once it or a newer record is written.
    uint64_t hand(std::string path, std::string bytes);
    // Write what is held now, in the background.
    void kick();
    // Write what is held (again, after a failure) and wait for it. True when
    // the newest record handed over is on disk.
    bool flush();

    // The newest ticket whose write has finished, either way.
    uint64_t attempted() const;
    // The newest ticket on disk.
    uint64_t durable() const;
    // A failed write's message ("create file failed: PATH: reason") not yet taken.
    bool takeError(std::string& message);
    // Writes that reached the disk since the writer was made.
    uint64_t writes() const;
    // Nothing handed over is waiting or being written.
    bool idle() const;

    // Without a kick, a record handed over is written after this long (250 ms;
    // tests that count writes per frame make it long).
    static void setUnkickedDelay(std::chrono::milliseconds delay);

private:
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::thread worker_;
    std::string path_, bytes_;
    uint64_t ticket_ = 0;          // newest ticket handed over
    uint64_t held_ = 0;            // ticket of the record held for writing; 0: none
    uint64_t attempted_ = 0, durable_ = 0, writes_ = 0;
    // The browser's writer has no thread to kick or stop.
    [[maybe_unused]] bool kicked_ = false;
    bool writing_ = false;
    [[maybe_unused]] bool stop_ = false;
    bool heldFailed_ = false;      // the held record already failed once: wait for a hand-over or flush
    std::chrono::steady_clock::time_point handedAt_;
    std::string error_;
};

} // namespace eng
