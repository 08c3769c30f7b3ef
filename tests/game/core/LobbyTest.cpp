// The online page's checks of a port and of HOST:PORT, as one table of what players type.
#include <gtest/gtest.h>

#include <string>

#include "game/core/Lobby.h"

namespace {

TEST(OnlineInput, PortsAndAddressesTheLobbyTakesOrRefuses) {
    struct Case {
        const char* typed;
        bool address;  // typed into the address box, else the port box
        const char* host;
        int port;           // 0: refused
        const char* error;  // the start of the line the page shows when refused
    } cases[] = {
        {"7777", false, "", 7777, ""},
        {"1", false, "", 1, ""},
        {"65535", false, "", 65535, ""},
        {"0", false, "", 0, "the port must be from 1 to 65535"},
        {"65536", false, "", 0, "the port must be from 1 to 65535"},
        {"99999999999999999999", false, "", 0, "the port must be from 1 to 65535"},
        {"", false, "", 0, "type a port"},
        {"-5", false, "", 0, "the port is a number"},
        {"77 ", false, "", 0, "the port is a number"},
        {"192.168.1.20:7777", true, "192.168.1.20", 7777, ""},
        {"example.org:1", true, "example.org", 1, ""},
        {"example.org", true, "", 0, "the address needs a port"},
        {"example.org:", true, "", 0, "type a port"},
        {":7777", true, "", 0, "the address needs a host"},
        {"a:b:7777", true, "", 0, "one colon"},
        {"example.org:70000", true, "", 0, "the port must be from 1 to 65535"},
        {"my host:7777", true, "", 0, "the host's name has no spaces"},
        {"", true, "", 0, "type the host's address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.typed + "'");
        uint16_t port = 0;
        std::string host, error;
        const bool taken = c.address ? online::parseAddress(c.typed, host, port, error)
                                     : online::parsePort(c.typed, port, error);
        EXPECT_EQ(taken, c.port != 0) << error;
        if (taken) {
            EXPECT_EQ(port, c.port);
            EXPECT_EQ(host, c.host);
        } else {
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
    }
}

}  // namespace
