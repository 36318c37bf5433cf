#include "ServicesWiring.h"

#include "OpenFileLimit.h"

#include "engine/core/ContentJson.h"
#include "engine/core/Log.h"
#include "engine/net/ConnectivityProbe.h"
#include "engine/net/UrlPolicy.h"
#include "engine/services/GameServices.h"
#include "server/ServicesError.h"

#include <stdexcept>
#include <system_error>

namespace {

// File handles the embedded services take while the game plays, with room to
// spare: a run of the bundled story holds up to 16 (the database and its two
// WAL side files, the server's event loop, its listening socket and both ends
// of the connections the game keeps alive), and the game's own content reads
// need a few more beside them. Below this the services are left out.
constexpr long kHandlesForEmbeddedServices = 32;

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

std::optional<std::string> ServicesWiring::CheckMode(const std::string& mode) {
    if (mode == "embedded" || mode == "off") return std::nullopt;
    engine::UrlCheck where = engine::UrlPolicy::Check(mode);
    if (where.allowed) return std::nullopt;
    return "\"" + mode.substr(0, 120) + "\": " + where.reason;
}

void ServicesWiring::Start(const std::filesystem::path& contentDir, const std::string& dataFolder,
                           const Choice& choice) {
    std::string mode = choice.mode ? *choice.mode : ConfiguredMode(contentDir);
    if (auto problem = CheckMode(mode)) {
        const std::string source = choice.mode ? "--services" : (contentDir / "config.json").string() + ": services";
        throw std::runtime_error(source + ": " + *problem);
    }
    if (mode == "embedded") {
        // Checked before anything is opened: running short of handles later
        // would fail a content read in the middle of play.
        if (const long free = open_file_limit::Free(kHandlesForEmbeddedServices); free < kHandlesForEmbeddedServices) {
            engine::Log::Warning("Game services: the open-file limit of " + std::to_string(open_file_limit::Limit()) +
                                 " leaves " + std::to_string(free) + " file handles free, too few for the embedded " +
                                 "services (they need " + std::to_string(kHandlesForEmbeddedServices) +
                                 "); playing with the game services off");
            mode = "off";
        }
    }
    if (mode == "embedded") {
        server::ServicesOptions options;
        if (!dataFolder.empty())
            options.databaseFile = std::filesystem::path(dataFolder) / server::ServicesServer::kDatabaseFileName;
        auto seed = contentDir / "services" / "seed.json";
        if (std::filesystem::exists(seed)) options.seed = engine::ReadContentFile(seed);
        if (!choice.faultsFile.empty()) options.faults = server::FaultScript::FromFile(choice.faultsFile);
        options.log = [](const std::string& line) { engine::Log::Debug(line); };
        try {
            server_ = std::make_unique<server::ServicesServer>(options);
            baseUrl_ = server_->Start();
        } catch (const server::DatabaseOpenError& e) {
            // A read-only or full data folder, or no file handle to spare, must
            // not stop the game: it plays on, online as ever, and only the
            // run's records are lost. The file is left for a later run.
            engine::Log::Warning("Game services: cannot open the database \"" + e.File().string() + "\" (" +
                                 e.Reason() + "); this run's records are kept in memory only");
            options.databaseFile.clear();
            server_ = std::make_unique<server::ServicesServer>(std::move(options));
            baseUrl_ = server_->Start();
        }
        engine::Log::Debug("Game services embedded at " + baseUrl_);
    } else {
        if (mode == "off") {
            baseUrl_.clear();
            engine::Log::Debug("Game services off");
        } else {
            baseUrl_ = engine::UrlPolicy::Check(mode).url;
            while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
            engine::Log::Debug("Game services at " + baseUrl_);
        }
        if (!choice.faultsFile.empty())
            engine::Log::Warning("--services-faults applies to the embedded server only; ignored");
    }
    engine::GameServices::Current().Settings().baseUrl = baseUrl_;
    auto& probe = engine::ConnectivityProbe::Settings();
    probe.url = engine::GameServices::ExpandUrl(probe.url);
}

void ServicesWiring::Stop() {
    if (server_) server_->Stop();
    server_.reset();
}
