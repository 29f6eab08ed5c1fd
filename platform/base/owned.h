#pragma once

#include <memory>

namespace tarnwick {

template <auto release>
struct Releaser {
    template <class T>
    void operator()(T* object) const {
        release(object);
    }
};

/// The sole owner of a C library's object, which `release` frees.
template <class T, auto release>
using Owned = std::unique_ptr<T, Releaser<release>>;

} // namespace tarnwick
