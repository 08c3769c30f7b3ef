// bench_assets: the asset generator writing the whole resource folder on 2 cores (taskset -c 0,1,
// --jobs 2), repeated, and the size of what it writes. Figure: generation time (target < 30 s) and total
// asset size (target < 20 MB). Reference, same run: the same generation on every core.
// Usage: bench_assets [runs] (default 3).
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FightBench.h"

namespace fs = std::filesystem;

namespace {

// Seconds of one generation into `out`, or -1 when it fails.
double generate(const std::string& out, bool twoCores) {
    fs::remove_all(out);
    const std::string command = std::string(twoCores ? "taskset -c 0,1 " : "") + "'" + ASSETGEN +
                                "' --out '" + out + "'" + (twoCores ? " --jobs 2" : "") + " >/dev/null 2>&1";
    const double start = bench::nowMicros();
    const int status = std::system(command.c_str());
    const double seconds = (bench::nowMicros() - start) / 1e6;
    return status == 0 ? seconds : -1;
}

uintmax_t folderBytes(const std::string& folder, int& files) {
    uintmax_t bytes = 0;
    files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().filename().string()[0] == '.') continue;
        bytes += entry.file_size();
        ++files;
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string out =
        (fs::temp_directory_path() / ("bench-assets-" + std::to_string(::getpid()))).string();
    std::vector<double> pinned, all;
    int failures = 0;
    for (int i = 0; i < runs; ++i) {
        const double two = generate(out, true);
        const double every = generate(out, false);
        if (two < 0 || every < 0) {
            ++failures;
            continue;
        }
        pinned.push_back(two);
        all.push_back(every);
    }
    int files = 0;
    const double megabytes = fs::exists(out) ? double(folderBytes(out, files)) / (1024.0 * 1024.0) : 0;
    fs::remove_all(out);

    nlohmann::ordered_json line = {{"figure", "build_assets"}, {"unit", "s"}};
    line.update(bench::summary(pinned));
    line["size_mb"] = std::round(megabytes * 100) / 100;
    line["files"] = files;
    line["failed_runs"] = failures;
    line["target"] = "< 30 s on 2 cores, < 20 MB";
    line["ok"] = failures == 0 && !pinned.empty() && line["p99"].get<double>() < 30 && megabytes < 20;
    nlohmann::ordered_json reference = {{"name", "same generation on every core"}};
    reference.update(bench::summary(all));
    line["reference"] = reference;
    bench::printFigure(line);
    return failures == 0 ? 0 : 1;
}
