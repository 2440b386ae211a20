// An owning pointer that copies what it points at when it is copied, so a
// class holding one keeps its generated copy and assignment.
#pragma once

#include <memory>
#include <utility>

template <class T>
class CopiedPtr : public std::unique_ptr<T> {
    using Base = std::unique_ptr<T>;

public:
    using Base::Base;
    using Base::operator=;
    CopiedPtr() = default;
    CopiedPtr(Base&& owned) noexcept : Base(std::move(owned)) {}
    CopiedPtr(const CopiedPtr& other) : Base(other ? std::make_unique<T>(*other) : nullptr) {}
    CopiedPtr(CopiedPtr&&) noexcept = default;
    CopiedPtr& operator=(const CopiedPtr& other)
    {
        if (this != &other)
            Base::reset(other ? new T(*other) : nullptr);
        return *this;
    }
    CopiedPtr& operator=(CopiedPtr&&) noexcept = default;
};
