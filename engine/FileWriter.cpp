#include "engine/FileWriter.h"

#include "engine/Files.h"

#include <atomic>

namespace eng {

namespace {
std::atomic<int64_t> unkickedDelayMs{250};
}

void FileWriter::setUnkickedDelay(std::chrono::milliseconds delay) { unkickedDelayMs = delay.count(); }

FileWriter::~FileWriter()
{
    if (!worker_.joinable()) return;
    flush();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

uint64_t FileWriter::hand(std::string path, std::string bytes)
{
    uint64_t ticket;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The wait runs from the oldest record not yet written, so a stream of
        // hand-overs without kicks still reaches the disk.
        if (!held_ || heldFailed_) handedAt_ = std::chrono::steady_clock::now();
        path_ = std::move(path);
        bytes_ = std::move(bytes);
        ticket = ++ticket_;
        held_ = ticket;
        heldFailed_ = false;
        // Started on first use, so a run that never saves has no thread.
        if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    }
    wake_.notify_all();   // for the deadline; the write itself waits for a kick
    return ticket;
}

void FileWriter::kick()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!held_ || heldFailed_) return;   // a failed record waits for the next change
        kicked_ = true;
    }
    wake_.notify_all();
}

bool FileWriter::flush()
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (held_) {
        kicked_ = true;
        heldFailed_ = false;   // one more try
        wake_.notify_all();
    }
    done_.wait(lock, [this] { return (!held_ || heldFailed_) && !writing_; });
    return durable_ == ticket_;
}

uint64_t FileWriter::attempted() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return attempted_;
}

uint64_t FileWriter::durable() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return durable_;
}

bool FileWriter::takeError(std::string& message)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (error_.empty()) return false;
    message.swap(error_);
    error_.clear();
    return true;
}

uint64_t FileWriter::writes() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return writes_;
}

bool FileWriter::idle() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return (!held_ || heldFailed_) && !writing_;
}

void FileWriter::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        const bool ready = held_ && !heldFailed_;
        if (stop_ && !ready) return;
        if (!ready) {
            wake_.wait(lock);
            continue;
        }
        if (!kicked_ && !stop_) {
            const auto due = handedAt_ + std::chrono::milliseconds(unkickedDelayMs.load());
            if (wake_.wait_until(lock, due) == std::cv_status::no_timeout) continue;   // woken: look again
        }
        // Take the newest record; anything handed over from now on is newer
        // and waits for its own kick.
        const std::string path = path_;
        const std::string bytes = bytes_;
        const uint64_t ticket = held_;
        held_ = 0;
        kicked_ = false;
        writing_ = true;
        lock.unlock();

        std::string reason;
        const bool ok = Files::writeAtomic(path, bytes, &reason);

        lock.lock();
        writing_ = false;
        attempted_ = ticket;
        if (ok) {
            durable_ = ticket;
            ++writes_;
        } else {
            error_ = "create file failed: " + path + ": " + reason;
            // Kept (path_ and bytes_ still hold it unless a newer one came);
            // written again with the next change or flush.
            if (!held_) {
                held_ = ticket;
                heldFailed_ = true;
            }
        }
        done_.notify_all();
    }
}

} // namespace eng
