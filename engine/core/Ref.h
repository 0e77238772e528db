#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace engine {

// Reference-counted base of every scene-graph object. A new object has count 1 and belongs to whoever
// made it; autorelease hands that reference to the release pool, which drops it at the end of the tick.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++referenceCount_; }
    // Deletes the object when the count reaches zero.
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;

private:
    unsigned referenceCount_ = 1;
};

// Objects whose release is deferred to the end of the current tick.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    // Releases every object added so far; objects added while draining wait for the next drain.
    void drain();
    size_t size() const { return objects_.size(); }

private:
    AutoreleasePool() = default;
    std::vector<Ref*> objects_;
};

// The two-phase create: allocate without throwing, run init(args...), and hand back the object
// autoreleased, or null (freeing it) when allocation or init fails.
template <typename T, typename... Args> T* createAutoreleased(Args&&... args) {
    T* object = new (std::nothrow) T();
    if (object != nullptr && object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// A retaining pointer for owners that are not the scene graph (caches, managers).
template <typename T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : object_(object) { retainObject(); }
    RefPtr(const RefPtr& other) : object_(other.object_) { retainObject(); }
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~RefPtr() { releaseObject(); }
    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const RefPtr& other) const { return object_ == other.object_; }

private:
    void retainObject() {
        if (object_ != nullptr) {
            object_->retain();
        }
    }
    void releaseObject() {
        if (object_ != nullptr) {
            object_->release();
        }
    }
    T* object_ = nullptr;
};

} // namespace engine
