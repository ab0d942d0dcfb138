/*
 * Passes each after-frame call on to the page's own storage object.
 */
#include "web_storage.h"

#include <emscripten.h>

EM_JS(void, wobbet_storage_after_frame, (), { Module.wobbetStorage.afterFrame(); });

namespace web::storage {

void afterFrame() { wobbet_storage_after_frame(); }

}  // namespace web::storage
