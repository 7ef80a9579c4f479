#pragma once

// Needs the held type and NULL declared by the including code (as the real header does).

namespace H3DUtil {

/// Holds one reference to a RefCountedClass object: refs on taking a pointer,
/// unrefs on letting it go (which may delete the object). There is no
/// assignment from a raw pointer; use reset().
template <class NodeType>
class AutoRef {
public:
    explicit AutoRef(NodeType* n = NULL) : node_ptr(n)
    {
        if (node_ptr)
            ref(node_ptr);
    }
    AutoRef(const AutoRef<NodeType>& other) : node_ptr(other.get())
    {
        if (node_ptr)
            ref(node_ptr);
    }
    template <class Y>
    AutoRef(const AutoRef<Y>& other) : node_ptr(other.get())
    {
        if (node_ptr)
            ref(node_ptr);
    }
    virtual ~AutoRef()
    {
        if (node_ptr)
            unref(node_ptr);
    }

    AutoRef<NodeType>& operator=(const AutoRef<NodeType>& other)
    {
        reset(other.get());
        return *this;
    }
    template <class Y>
    AutoRef<NodeType>& operator=(const AutoRef<Y>& other)
    {
        reset(other.get());
        return *this;
    }

    NodeType& operator*() const { return *node_ptr; }
    NodeType* operator->() const { return node_ptr; }
    NodeType* get() const { return node_ptr; }

    /// Takes p before letting the old pointer go, so that an old object owning
    /// the new one cannot delete it on the way.
    void reset(NodeType* p = 0)
    {
        if (p == node_ptr)
            return;
        NodeType* old = node_ptr;
        node_ptr = p;
        if (node_ptr)
            ref(node_ptr);
        if (old)
            unref(old);
    }

protected:
    virtual void ref(NodeType* n) { n->ref(); }
    virtual void unref(NodeType* n) { n->unref(); }

    NodeType* node_ptr;
};

} // namespace H3DUtil
