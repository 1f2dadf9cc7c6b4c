#pragma once

#include <QtGlobal>

// The program's one source of random numbers. Tests install a scripted one
// with setInstance() to pin every draw.
class TRandom {
public:
    virtual ~TRandom() = default;

    // A uniform integer from 0 to n - 1; n > 0.
    virtual int draw(int n) = 0;
    virtual void seed(quint32 seed) = 0;

    static TRandom &instance();
    // nullptr puts the default generator back. Does not take ownership.
    static void setInstance(TRandom *random);
};

// draw(n) from the installed generator.
inline int draw(int n)
{
    return TRandom::instance().draw(n);
}
