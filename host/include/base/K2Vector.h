#pragma once
// The host's vector: a std::vector with the host's spelling of the few calls the
// plug-ins use beyond the standard ones.

#include <algorithm>
#include <vector>

template <class T>
class K2Allocator : public std::allocator<T> {
public:
    using std::allocator<T>::allocator;
    template <class U>
    struct rebind {
        using other = K2Allocator<U>;
    };
};

template <class T, class A = K2Allocator<T>>
class K2Vector : public std::vector<T, A> {
public:
    using std::vector<T, A>::vector;
    using size_type = typename std::vector<T, A>::size_type;

    int32_t Length() const { return static_cast<int32_t>(this->size()); }
    void Append(const T& value) { this->push_back(value); }
    void Insert(typename std::vector<T, A>::iterator at, const T& value) { std::vector<T, A>::insert(at, value); }
    void Remove(int32_t index) { this->erase(this->begin() + index); }
    void Preallocate(size_type n) { this->reserve(n); }
    // Position of the first element equal to value, or -1.
    int32_t Location(const T& value) const
    {
        auto it = std::find(this->begin(), this->end(), value);
        return it == this->end() ? -1 : static_cast<int32_t>(it - this->begin());
    }
};
