// What a replay watched in a window does with its keys: pause, a frame at a time, or 1, 2 or 4 frames a tick.
#pragma once

class ReplayControls {
public:
    // Space: pause or go on. Right arrow: pause and show one more frame. 1, 2, 4: frames per display frame.
    void togglePause() { _paused = !_paused; }
    void stepOne() {
        _paused = true;
        ++_stepsOwed;
    }
    // Speeds other than 1, 2 and 4 are ignored.
    void setSpeed(int speed) {
        if (speed == 1 || speed == 2 || speed == 4) _speed = speed;
    }

    bool paused() const { return _paused; }
    int speed() const { return _speed; }
    // The frames to step in the coming display frame: the speed while playing; while paused the frames
    // asked for one at a time (at most the top speed's worth, so a held key never runs away).
    int takeSteps();

private:
    bool _paused = false;
    int _speed = 1;
    int _stepsOwed = 0;
};
