// Intrusive reference counting.
//
// Every engine object that lives in the scene graph or a cache derives from
// Ref. A new object starts with one reference owned by whoever called `new`.
// `create()` factories hand that reference to the current AutoreleasePool,
// which the director drains once per frame: an object nobody retained by then
// is deleted. Fields hold objects through RefPtr, lists through RefVector.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace wisp {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    /// Adds one owner.
    void retain();
    /// Drops one owner; deletes the object when none is left.
    void release();
    /// Hands one reference to the current autorelease pool; returns this.
    Ref* autorelease();
    /// Current number of owners (the pool's pending release counts as one).
    uint32_t referenceCount() const { return refs_; }

    /// Number of Ref objects alive in the process; tests use it to find leaks.
    static long liveCount();

protected:
    Ref();

private:
    uint32_t refs_ = 1;
};

/// The pool that autoreleased objects wait in until the end of the frame.
class AutoreleasePool {
public:
    /// The pool that `Ref::autorelease` uses.
    static AutoreleasePool& current();
    void add(Ref* object);
    /// Releases every object added since the last drain (objects added while
    /// draining wait for the next drain).
    void drain();
    std::size_t pending() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

/// Owning pointer to a Ref-counted object: retains on store, releases on drop.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() {
        if (p_) p_->release();
    }

    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    void reset(T* p = nullptr) { RefPtr(p).swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }

private:
    T* p_ = nullptr;
};

/// A vector that retains its members, in insertion order.
template <class T>
class RefVector {
public:
    RefVector() = default;
    RefVector(const RefVector& o) : items_(o.items_) {
        for (T* p : items_) p->retain();
    }
    RefVector& operator=(const RefVector& o) {
        RefVector copy(o);
        std::swap(items_, copy.items_);
        return *this;
    }
    ~RefVector() { clear(); }

    void pushBack(T* p) {
        if (p) {
            p->retain();
            items_.push_back(p);
        }
    }
    void insert(std::size_t index, T* p) {
        if (!p) return;
        p->retain();
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), p);
    }
    /// Removes the first occurrence; returns whether it was there.
    bool eraseObject(T* p) {
        for (auto it = items_.begin(); it != items_.end(); ++it) {
            if (*it == p) {
                items_.erase(it);
                p->release();
                return true;
            }
        }
        return false;
    }
    void erase(std::size_t index) {
        T* p = items_[index];
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        p->release();
    }
    void clear() {
        std::vector<T*> old;
        old.swap(items_);
        for (T* p : old) p->release();
    }
    bool contains(const T* p) const {
        for (T* q : items_)
            if (q == p) return true;
        return false;
    }
    void swap(std::size_t a, std::size_t b) { std::swap(items_[a], items_[b]); }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T* at(std::size_t i) const { return items_[i]; }
    T* operator[](std::size_t i) const { return items_[i]; }
    T* front() const { return items_.front(); }
    T* back() const { return items_.back(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    /// A plain copy of the members, safe to iterate while the vector changes.
    std::vector<RefPtr<T>> snapshot() const { return {items_.begin(), items_.end()}; }

private:
    std::vector<T*> items_;
};

}  // namespace wisp
