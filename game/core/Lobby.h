// Online play as the menus reach it: the page checks what the player typed, the select takes one pick,
// and the app's lobby (installed only on builds with online play) connects and runs the fight.
#pragma once

#include <cstdint>
#include <string>

namespace online {

// The port of "host": a whole number from 1 to 65535; false with a line for the player.
bool parsePort(const std::string& text, uint16_t& port, std::string& error);
// The address of "join": HOST:PORT (a name or an IPv4 address); false with a line.
bool parseAddress(const std::string& text, std::string& host, uint16_t& port, std::string& error);

inline constexpr uint16_t kDefaultPort = 7777;

class Lobby {
public:
    enum class State {
        Idle,       // nothing asked, or the last try failed (problem() says why)
        Resolving,  // join: the host's name is being looked up
        Picking,    // host or join accepted: the player picks a hero
        Waiting,    // the pick is made: waiting for the other game and its pick
        Playing,    // the picks are exchanged: the versus screen and the fight
    };
    virtual ~Lobby() = default;
    // Checks the port; Picking, or false with the problem.
    virtual bool host(const std::string& port, std::string& error) = 0;
    // Checks the address and starts looking the name up (never blocking the frame): Resolving, then
    // Picking or Idle with the problem.
    virtual bool join(const std::string& address, std::string& error) = 0;
    // The player's hero: the link opens and the picks are exchanged (Waiting, then Playing).
    virtual void pick(int hero) = 0;
    // Back out of whatever is under way before the fight: the link closes, Idle.
    virtual void cancel() = 0;
    virtual State state() const = 0;
    // Why the last try failed, for the page; empty when it did not.
    virtual const std::string& problem() const = 0;
    // What the page shows while connecting ("host 7777", "join example.org:7777").
    virtual const std::string& target() const = 0;
    // The side this game plays once host or join is accepted: 1 hosting, 2 joining; 0 before.
    virtual int seat() const = 0;
};

// The installed lobby, or nullptr on a build without online play.
Lobby* lobby();
void setLobby(Lobby* lobby);

}  // namespace online
