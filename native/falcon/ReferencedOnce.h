#pragma once

// True when a reference-counted HAPI object has exactly one reference left,
// read under its count's lock (HAPI's shapes are built with one).
template <class Lock>
bool referencedOnce(const unsigned int& count, Lock* lock)
{
    if (!lock)
        return count == 1;
    lock->lock();
    const bool once = count == 1;
    lock->unlock();
    return once;
}
