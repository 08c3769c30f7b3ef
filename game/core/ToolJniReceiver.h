// Where messages that the Java host sends to the game are forwarded.
#pragma once

class ToolJniReceiver {
public:
    virtual void onMessage(const char* text, int code) = 0;
    virtual ~ToolJniReceiver() = default;
};
