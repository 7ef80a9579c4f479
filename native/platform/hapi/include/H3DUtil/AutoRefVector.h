/*
 * Wraps a std::vector of raw pointers and keeps the reference counts in step with its contents.
 * Null entries may be stored and are skipped when counting. Removal takes the pointer out of the
 * vector before the unref, which may delete the object. Elements can be read but not replaced in
 * place, as that would bypass the counts.
 */
#pragma once
#include <H3DUtil/H3DUtil.h>

#include <algorithm>
#include <vector>

namespace H3DUtil {

/// A vector of pointers that holds one reference per element: adding refs,
/// removing (erase, clear, assignment, destruction) unrefs.
template <class NodeType>
class AutoRefVector {
public:
    typedef typename std::vector<NodeType*>::const_iterator const_iterator;
    typedef typename std::vector<NodeType*>::size_type size_type;

    AutoRefVector() {}
    AutoRefVector(const AutoRefVector<NodeType>& other) : items(other.items) { refAll(); }
    ~AutoRefVector() { clear(); }

    AutoRefVector<NodeType>& operator=(const AutoRefVector<NodeType>& other)
    {
        if (this != &other) {
            // Ref the new elements first: an element may be in both vectors.
            std::vector<NodeType*> old;
            old.swap(items);
            items = other.items;
            refAll();
            for (NodeType* n : old)
                if (n)
                    n->unref();
        }
        return *this;
    }

    void push_back(NodeType* n)
    {
        if (n)
            n->ref();
        items.push_back(n);
    }
    // The vector must not be empty, as for std::vector.
    void pop_back()
    {
        NodeType* n = items.back();
        items.pop_back();
        if (n)
            n->unref();
    }
    /// Removes the first occurrence of n.
    void erase(NodeType* n)
    {
        // With a, b, a stored, erasing a leaves b, a and one reference to a; an absent n changes
        // nothing.
        typename std::vector<NodeType*>::iterator i = std::find(items.begin(), items.end(), n);
        if (i != items.end()) {
            items.erase(i);
            if (n)
                n->unref();
        }
    }
    void clear()
    {
        // Emptied before the first unref, so a destructor that looks back into this vector finds
        // no dying elements.
        std::vector<NodeType*> old;
        old.swap(items);
        for (NodeType* n : old)
            if (n)
                n->unref();
    }
    // References travel with their pointers, so no count changes.
    void swap(AutoRefVector<NodeType>& other) { items.swap(other.items); }

    size_type size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    NodeType* operator[](size_type i) const { return items[i]; }
    NodeType* front() const { return items.front(); }
    NodeType* back() const { return items.back(); }
    const_iterator begin() const { return items.begin(); }
    const_iterator end() const { return items.end(); }
    bool contains(NodeType* n) const { return std::find(items.begin(), items.end(), n) != items.end(); }

private:
    void refAll()
    {
        for (NodeType* n : items)
            if (n)
                n->ref();
    }
    std::vector<NodeType*> items;
};

} // namespace H3DUtil
