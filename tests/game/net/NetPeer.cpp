// One side of a scripted online fight of the toy simulation at the real 60 frames a second, for the tests
// that run the two sides in separate network namespaces.
//   net_peer host PORT SEED FRAMES
//   net_peer join ADDRESS PORT SEED FRAMES
// Prints what the other side and an offline replay must agree on, one "key value" line each.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/game/net/OnlinePair.h"

int main(int argc, char** argv) {
    const bool host = argc == 5 && std::string(argv[1]) == "host";
    const bool join = argc == 6 && std::string(argv[1]) == "join";
    if (!host && !join) {
        std::fprintf(stderr,
                     "usage: net_peer host PORT SEED FRAMES | net_peer join ADDRESS PORT SEED FRAMES\n");
        return 2;
    }
    const int at = host ? 2 : 3;
    const auto port = static_cast<uint16_t>(std::atoi(argv[at]));
    const uint64_t seed = std::strtoull(argv[at + 1], nullptr, 10);
    const auto frames = static_cast<uint32_t>(std::atoi(argv[at + 2]));
    std::string error;
    auto link = host ? eng::net::EnetLink::host(port, 0x5eed, error)
                     : eng::net::EnetLink::join(argv[2], port, 0x5eed, error);
    if (!link) {
        std::printf("error %s\n", error.c_str());
        return 1;
    }
    const toy::OnlineSide side = toy::playOnline(*link, host ? netplay::Side::P1 : netplay::Side::P2,
                                                 host ? "host" : "joiner", seed, frames, 2, 1000000 / 60);
    link->close(500);
    const toy::Played& p = side.played;
    std::printf("setup %s\nseed %llu\nstatus %s\nframes %zu\nfinal %016llx\nresult %d\n",
                side.setupDone ? "done" : "failed", static_cast<unsigned long long>(side.seed),
                netplay::statusText(p.status), p.frames.size(), static_cast<unsigned long long>(p.finalHash),
                p.result);
    std::printf("hashes");
    for (uint64_t h : p.hashes) std::printf(" %016llx", static_cast<unsigned long long>(h));
    std::printf("\ninputs");
    for (const auto& f : p.frames)
        std::printf(" %llx/%llx", static_cast<unsigned long long>(f.p1),
                    static_cast<unsigned long long>(f.p2));
    std::printf("\nstats %s\n", toy::statsLine(host ? "host" : "joiner", p).c_str());
    return p.status == netplay::SessionStatus::Finished ? 0 : 1;
}
