#include "engine/net/CurlGlobal.h"

#include <curl/curl.h>

namespace engine {

bool EnsureCurlGlobalInit() {
    // A function-local static runs exactly once, even with several threads asking.
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ok;
}

}  // namespace engine
