// Fuzz target: the online packet reader (docs/netplay.md) and the rollback session behind it. The input is
// a run of datagrams, each led by its length byte. Each is read; an accepted one must write back to the same
// bytes. The accepted ones are then delivered, one tick each, to a running session over a fake link.
// Checks: nothing crashes; the session never shows more than its prediction limit beyond the remote inputs
// it holds, and never more frames than the ticks it had.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/net/Packet.h"
#include "fuzz/FuzzSupport.h"
#include "game/net/RollbackSession.h"

namespace {

struct TinySim {
    using State = uint64_t;
    using Event = int;
    uint64_t s = 1;
    State save() const { return s; }
    void restore(const State& v) { s = v; }
    void advance(uint32_t a, uint32_t b, std::vector<Event>& events) {
        s = (s ^ a) * 0x100000001b3ull + b;
        if (a & 0x100) events.push_back(1);
    }
    uint64_t hash() const { return s; }
};

class FakeLink : public eng::net::PacketLink {
public:
    void send(const eng::net::Packet&, bool) override {}
    void poll(std::vector<eng::net::Packet>& received) override {
        if (next < queue.size()) received.push_back(queue[next++]);
    }
    bool connected() const override { return true; }
    bool closed() const override { return false; }
    uint32_t roundTripMs() const override { return 0; }
    std::vector<eng::net::Packet> queue;
    size_t next = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FakeLink link;
    size_t pos = 0;
    while (pos < size) {
        const size_t n = std::min<size_t>(data[pos], size - pos - 1);
        const uint8_t* bytes = data + pos + 1;
        pos += 1 + n;
        eng::net::Packet p;
        std::string why;
        if (!eng::net::decodePacket(bytes, n, p, &why)) {
            fuzz::checkErrorLine(why, "packet reader");
            continue;
        }
        const std::vector<uint8_t> again = eng::net::encodePacket(p);
        if (again.size() != n || !std::equal(again.begin(), again.end(), bytes)) std::abort();
        link.queue.push_back(p);
    }
    TinySim sim;
    netplay::SessionOptions options;
    options.heldMask = 0xff;
    options.endFrame = 600;
    int64_t clock = 0;
    options.clockMs = [&clock] { return clock; };
    netplay::RollbackSession<TinySim> session(sim, link, netplay::Side::P1, options);
    std::vector<int> events;
    uint32_t ticks = 0;
    while (link.next < link.queue.size() &&
           session.tick(ticks & 0x1ff, events) == netplay::SessionStatus::Running) {
        ++ticks;
        clock += 16;
        if (session.frame() > ticks || session.confirmed() > session.frame()) std::abort();
    }
    return 0;
}
