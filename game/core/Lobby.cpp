// Lobby: the checks of what the player typed, and the installed lobby.
#include "game/core/Lobby.h"

#include <cctype>

namespace online {

namespace {
Lobby* g_lobby = nullptr;
}  // namespace

bool parsePort(const std::string& text, uint16_t& port, std::string& error) {
    if (text.empty()) {
        error = "type a port from 1 to 65535";
        return false;
    }
    long value = 0;
    for (char c : text) {
        // The cast matters because isdigit is undefined for negative char values. Signs and spaces
        // are rejected too, so "-1" and " 80" fail here.
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            error = "the port is a number from 1 to 65535, not '" + text + "'";
            return false;
        }
        value = value * 10 + (c - '0');
        // Stopping early keeps a long run of digits from overflowing: "99999999999" leaves the
        // loop at 99999 and fails the range check below.
        if (value > 65535) break;
    }
    if (value < 1 || value > 65535) {
        error = "the port must be from 1 to 65535";
        return false;
    }
    port = static_cast<uint16_t>(value);
    return true;
}

bool parseAddress(const std::string& text, std::string& host, uint16_t& port, std::string& error) {
    if (text.empty()) {
        error = "type the host's address as HOST:PORT";
        return false;
    }
    // Splitting at the last colon leaves any other colon in the name, where the check below
    // rejects it; "::1" leaves ":" as its name and fails.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos) {
        error = "the address needs a port: HOST:PORT";
        return false;
    }
    const std::string name = text.substr(0, colon);
    const std::string portText = text.substr(colon + 1);
    if (name.find(':') != std::string::npos) {
        error = "one colon, before the port: HOST:PORT";
        return false;
    }
    if (name.empty()) {
        error = "the address needs a host before the port: HOST:PORT";
        return false;
    }
    for (char c : name)
        if (std::isspace(static_cast<unsigned char>(c))) {
            error = "the host's name has no spaces";
            return false;
        }
    // The host is assigned only after the port has parsed, so on failure neither output is
    // changed.
    if (!parsePort(portText, port, error)) return false;
    host = name;
    return true;
}

Lobby* lobby() {
    return g_lobby;
}

// Only the pointer is stored, so the caller keeps ownership and must pass nullptr before
// destroying the lobby.
void setLobby(Lobby* lobby) {
    g_lobby = lobby;
}

}  // namespace online
