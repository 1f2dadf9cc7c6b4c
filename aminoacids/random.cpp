#include "random.h"

#include <QRandomGenerator>

namespace {

class TDefaultRandom : public TRandom {
public:
    int draw(int n) override { return int(m_generator.bounded(quint32(n))); }
    void seed(quint32 seed) override { m_generator.seed(seed); }

private:
    // Until it is seeded it gives the same sequence at every start.
    QRandomGenerator m_generator;
};

TDefaultRandom defaultRandom;
TRandom *current = &defaultRandom;

} // namespace

TRandom &TRandom::instance()
{
    return *current;
}

void TRandom::setInstance(TRandom *random)
{
    current = random ? random : &defaultRandom;
}
