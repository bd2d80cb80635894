// The browser build's file writer: no worker thread (a page served without
// cross-origin isolation has none), so a record is written when the game
// kicks the writer, once a frame, or when it is flushed. The rules are the
// desktop's: only the newest record is written, a failed one is kept for the
// next hand-over or flush, and every write is whole (Files::writeAtomic),
// after which the page is asked to carry the files over into IndexedDB.
#include "engine/FileWriter.h"

#include "engine/Files.h"
#include "engine/web/Persist.h"

namespace eng {

void FileWriter::setUnkickedDelay(std::chrono::milliseconds) {}

FileWriter::~FileWriter() { flush(); }

uint64_t FileWriter::hand(std::string path, std::string bytes)
{
    path_ = std::move(path);
    bytes_ = std::move(bytes);
    held_ = ++ticket_;
    heldFailed_ = false;
    handedAt_ = std::chrono::steady_clock::now();
    return held_;
}

void FileWriter::kick()
{
    if (!held_ || heldFailed_) return;   // a failed record waits for the next change
    const uint64_t ticket = held_;
    held_ = 0;
    writing_ = true;
    std::string reason;
    const bool ok = Files::writeAtomic(path_, bytes_, &reason);
    writing_ = false;
    attempted_ = ticket;
    if (ok) {
        durable_ = ticket;
        ++writes_;
        web::persistSoon();
    } else {
        error_ = "create file failed: " + path_ + ": " + reason;
        held_ = ticket;
        heldFailed_ = true;
    }
}

bool FileWriter::flush()
{
    if (held_) {
        heldFailed_ = false;   // one more try
        kick();
    }
    return durable_ == ticket_;
}

uint64_t FileWriter::attempted() const { return attempted_; }
uint64_t FileWriter::durable() const { return durable_; }

bool FileWriter::takeError(std::string& message)
{
    if (error_.empty()) return false;
    message.swap(error_);
    error_.clear();
    return true;
}

uint64_t FileWriter::writes() const { return writes_; }
bool FileWriter::idle() const { return (!held_ || heldFailed_) && !writing_; }

void FileWriter::run() {}

} // namespace eng
