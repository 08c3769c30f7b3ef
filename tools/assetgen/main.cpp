// assetgen: generates the game's resource folder from code. Runs every registered group (or the ones
// named with --only) in parallel, writes files atomically and prints a one-line summary.
// Usage: assetgen --out DIR [--only GROUP[,GROUP...]] [--jobs N] [group options] | --help
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/assets/AssetCatalog.h"
#include "tools/assetgen/Generator.h"

namespace fs = std::filesystem;
using assetgen::GeneratorGroup;

namespace {

// Lists the files of the last run, so that a full run can remove files no group makes any more.
constexpr const char* kManifestName = ".assetgen-manifest";

void printUsage(const std::vector<GeneratorGroup>& groups) {
    std::printf(
        "usage: assetgen --out DIR [--only GROUP[,GROUP...]] [--jobs N] [options]\n"
        "  --out DIR     resource folder to write (created when missing)\n"
        "  --only LIST   run only these groups (comma separated)\n"
        "  --jobs N      worker threads (default: number of cores)\n"
        "groups and their options:\n");
    for (const auto& g : groups) {
        std::printf("  %s\n", g.name.c_str());
        for (const auto& o : g.options)
            std::printf("      --%s %s   %s\n", o.name.c_str(), o.valueName.c_str(), o.help.c_str());
    }
}

std::set<std::string> readManifest(const fs::path& path) {
    std::set<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.insert(line);
    return out;
}

// Cores this process may run on (respects CPU affinity, e.g. a build limited to two cores).
unsigned availableCores() {
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

int fail(const std::string& message) {
    std::fprintf(stderr, "assetgen: %s (try --help)\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    const auto groups = assetgen::registeredGroups();

    fs::path out;
    std::set<std::string> only;
    unsigned jobs = availableCores();
    std::map<std::string, std::string> options;
    std::set<std::string> knownOptions;
    for (const auto& g : groups)
        for (const auto& o : g.options) knownOptions.insert(o.name);

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            printUsage(groups);
            return 0;
        }
        if (arg.rfind("--", 0) != 0) return fail("unexpected argument '" + arg + "'");
        if (i + 1 >= argc) return fail("option " + arg + " needs a value");
        const std::string value = argv[++i];
        if (arg == "--out") {
            out = value;
        } else if (arg == "--only") {
            std::stringstream list(value);
            for (std::string name; std::getline(list, name, ',');)
                if (!name.empty()) only.insert(name);
        } else if (arg == "--jobs") {
            char* end = nullptr;
            const long n = std::strtol(value.c_str(), &end, 10);
            if (*end != '\0' || n < 1 || n > 256) return fail("--jobs needs a number from 1 to 256");
            jobs = static_cast<unsigned>(n);
        } else if (knownOptions.count(arg.substr(2))) {
            options[arg.substr(2)] = value;
        } else {
            return fail("unknown option " + arg);
        }
    }
    if (out.empty()) return fail("--out DIR is required");
    for (const auto& name : only)
        if (std::none_of(groups.begin(), groups.end(), [&](const auto& g) { return g.name == name; }))
            return fail("unknown group '" + name + "'");

    std::vector<const GeneratorGroup*> selected;
    for (const auto& g : groups)
        if (only.empty() || only.count(g.name)) selected.push_back(&g);

    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) return fail("cannot create " + out.string() + ": " + ec.message());

    // Groups run side by side; each may use ctx.parallelFor for its own files. Output bytes never
    // depend on this scheduling.
    assetgen::GenContext ctx(out, options, jobs);
    std::vector<std::string> errors(selected.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < selected.size(); ++i) {
        threads.emplace_back([&, i] {
            try {
                selected[i]->generate(ctx);
            } catch (const std::exception& e) {
                errors[i] = e.what();
            } catch (...) {
                errors[i] = "unknown error";
            }
        });
    }
    for (auto& t : threads) t.join();
    int failed = 0;
    for (size_t i = 0; i < selected.size(); ++i) {
        if (errors[i].empty()) continue;
        std::fprintf(stderr, "assetgen: group '%s' failed: %s\n", selected[i]->name.c_str(),
                     errors[i].c_str());
        ++failed;
    }
    if (failed) return 1;

    // Remove what an earlier full run made and no group makes now; keep the manifest up to date.
    const auto written = ctx.writtenFiles();
    const fs::path manifestPath = out / kManifestName;
    std::set<std::string> manifest = readManifest(manifestPath);
    size_t removed = 0;
    if (only.empty()) {
        for (const auto& old : manifest) {
            const bool safe = !fs::path(old).is_absolute() && old.find("..") == std::string::npos;
            if (safe && !std::binary_search(written.begin(), written.end(), old) && fs::remove(out / old, ec))
                ++removed;
        }
        manifest.clear();
    }
    manifest.insert(written.begin(), written.end());
    std::string manifestText;
    for (const auto& path : manifest) manifestText += path + "\n";
    try {
        assetgen::GenContext(out, {}, 1).writeFile(kManifestName, manifestText);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }

    // The game's own list of asset paths must all be there after a full run.
    if (only.empty()) {
        std::vector<std::string> missing;
        for (const auto& path : game::allAssetPaths())
            if (!fs::exists(out / path)) missing.push_back(path);
        for (const auto& path : missing)
            std::fprintf(stderr, "assetgen: warning: the game names '%s' but no group made it\n",
                         path.c_str());
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: %zu files, %.2f MB in %zu group(s)%s, %u jobs, %.2f s -> %s\n", written.size(),
                static_cast<double>(ctx.writtenBytes()) / (1024.0 * 1024.0), selected.size(),
                removed ? (", removed " + std::to_string(removed) + " stale").c_str() : "", jobs, seconds,
                out.string().c_str());
    return 0;
}
