#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

// A small generator whose sequence is fixed by the seed on every platform and standard
// library (the std distributions are not), so one seed always gives one database.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t Next() {
        // splitmix64
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [0, n); n > 0.
    std::int64_t Below(std::int64_t n) { return static_cast<std::int64_t>(Unit() * n); }
    // Uniform in [lo, hi].
    std::int64_t Range(std::int64_t lo, std::int64_t hi) { return lo + Below(hi - lo + 1); }
    bool Chance(double p) { return Unit() < p; }
    // An index drawn with the given relative weights.
    int Weighted(const std::vector<double>& weights) {
        double total = 0;
        for (double w : weights)
            total += w;
        double u = Unit() * total;
        for (size_t i = 0; i < weights.size(); ++i) {
            if (u < weights[i])
                return static_cast<int>(i);
            u -= weights[i];
        }
        return static_cast<int>(weights.size()) - 1;
    }
    // Skewed towards the front: a few regulars account for most picks.
    std::int64_t Popular(std::int64_t n) {
        const double u = Unit();
        return static_cast<std::int64_t>(u * u * u * n);
    }
    // exp(N(0, sigma)) by Box-Muller.
    double LogNormal(double sigma) {
        const double u1 = 1.0 - Unit(), u2 = Unit();
        const double n = std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
        return std::exp(sigma * n);
    }
    template <class T> const T& Pick(const std::vector<T>& v) {
        return v[static_cast<size_t>(Below(static_cast<std::int64_t>(v.size())))];
    }

private:
    std::uint64_t m_state;
};
