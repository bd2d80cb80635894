// The process's one client and the request handle, for both HTTP back ends.
#include "engine/net/HttpClient.h"

namespace eng {

namespace {
HttpClient* shared = nullptr;
}

HttpRequestHandle& HttpRequestHandle::operator=(HttpRequestHandle&& o) noexcept
{
    if (this != &o) {
        cancel();
        id_ = o.id_;
        o.id_ = 0;
    }
    return *this;
}

void HttpRequestHandle::cancel()
{
    if (id_ && shared) shared->cancel(id_);
    id_ = 0;
}

bool HttpRequestHandle::pending() const { return id_ && shared && shared->isPending(id_); }

HttpClient* HttpClient::get()
{
    // Lives for the process: handles may be dropped during static destruction.
    if (!shared) shared = new HttpClient();
    return shared;
}

void HttpClient::pollShared()
{
    if (shared) shared->poll();
}

} // namespace eng
