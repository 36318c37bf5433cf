#include "ServicesWiring.h"

#include "engine/core/ContentJson.h"
#include "engine/core/Log.h"
#include "engine/net/ConnectivityProbe.h"
#include "engine/net/UrlPolicy.h"
#include "engine/services/GameServices.h"
#include "server/ServicesError.h"

#include <stdexcept>
#include <system_error>

namespace {

std::string ConfiguredMode(const std::filesystem::path& contentDir) {
    auto path = contentDir / "config.json";
    if (!std::filesystem::exists(path)) return "embedded";
    engine::Json config = engine::ReadContentFile(path);
    auto it = config.find("services");
    if (it == config.end()) return "embedded";
    if (!it->is_string()) throw std::runtime_error(path.string() + ": services must be \"embedded\", \"off\" or a URL");
    return it->get<std::string>();
}

}  // namespace

void ServicesWiring::Start(const std::filesystem::path& contentDir, const std::string& dataFolder,
                           const Choice& choice) {
    std::string mode = choice.mode ? *choice.mode : ConfiguredMode(contentDir);
    if (mode == "embedded") {
        server::ServicesOptions options;
        std::error_code ec;
        std::filesystem::create_directories(dataFolder, ec);
        if (!dataFolder.empty() && !ec)
            options.databaseFile = std::filesystem::path(dataFolder) / server::ServicesServer::kDatabaseFileName;
        auto seed = contentDir / "services" / "seed.json";
        if (std::filesystem::exists(seed)) options.seed = engine::ReadContentFile(seed);
        if (!choice.faultsFile.empty()) options.faults = server::FaultScript::FromFile(choice.faultsFile);
        options.log = [](const std::string& line) { engine::Log::Debug(line); };
        server_ = std::make_unique<server::ServicesServer>(std::move(options));
        baseUrl_ = server_->Start();
        engine::Log::Debug("Game services embedded at " + baseUrl_);
    } else if (mode == "off") {
        baseUrl_.clear();
        engine::Log::Debug("Game services off");
    } else {
        engine::UrlCheck where = engine::UrlPolicy::Check(mode);
        if (!where.allowed) throw std::runtime_error("--services: \"" + mode.substr(0, 120) + "\": " + where.reason);
        baseUrl_ = where.url;
        while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
        if (!choice.faultsFile.empty())
            engine::Log::Warning("--services-faults applies to the embedded server only; ignored");
        engine::Log::Debug("Game services at " + baseUrl_);
    }
    engine::GameServices::Current().Settings().baseUrl = baseUrl_;
    auto& probe = engine::ConnectivityProbe::Settings();
    probe.url = engine::GameServices::ExpandUrl(probe.url);
}

void ServicesWiring::Stop() {
    if (server_) server_->Stop();
    server_.reset();
}
