/*
 * Forwards both calls to hooks on the page's Module object; without them a request does nothing
 * and the count is 0.
 */
#include "engine/web/Persist.h"

#include <emscripten.h>

namespace eng::web {

// clang-format off
EM_JS(void, tess_persist_soon, (), {
    if (Module.tessPersist) Module.tessPersist();
});
EM_JS(int, tess_persisted_count, (), {
    return Module.tessPersistCount ? Module.tessPersistCount() : 0;
});
// clang-format on

void persistSoon() { tess_persist_soon(); }
int persistedCount() { return tess_persisted_count(); }

} // namespace eng::web
