#pragma once
// The browser build keeps the writable directory in memory, mounted over
// IndexedDB; these carry the files over. One carry-over is one IndexedDB
// transaction, so a tab closed during it keeps the state of the last one.
namespace eng::web {

// Asks for a carry-over now (one runs at a time; another is queued behind it).
void persistSoon();
// Carry-overs finished and started since the page opened (for tests and the dump).
int persistedCount();

} // namespace eng::web
