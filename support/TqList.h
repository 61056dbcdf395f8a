#pragma once

// Doubly linked list of object pointers in insertion order. TqList<T> never
// deletes its elements; TqDList<T> owns them.

struct TqListNode {
    TqListNode* next;
    TqListNode* prev;
    void* element;
};

class TqVoidList {
public:
    TqVoidList() = default;
    TqVoidList(const TqVoidList&) = delete;
    TqVoidList& operator=(const TqVoidList&) = delete;
    ~TqVoidList() { Clear(); }

    // Appends a node for the element; on allocation failure the list stays as it was.
    void Append(void* element);
    // First node, from the head, holding that very object.
    TqListNode* Find(const void* element) const;
    // Unlinks the node that Find gives and returns its element; null if not listed.
    void* Remove(const void* element);
    // Frees every node; the elements are untouched.
    void Clear();

    TqListNode* head = nullptr;
    TqListNode* tail = nullptr;

protected:
    void Unlink(TqListNode* node);
};

template <typename T>
class TqList : public TqVoidList {
public:
    void Append(T* element) { TqVoidList::Append(const_cast<void*>(static_cast<const void*>(element))); }
    T* Remove(const T* element) { return static_cast<T*>(TqVoidList::Remove(element)); }

    static T* ElementOf(const TqListNode* node) { return static_cast<T*>(node->element); }

    // Range-for over the elements, head to tail.
    class Iterator {
    public:
        explicit Iterator(const TqListNode* node) : node(node) {}
        T* operator*() const { return ElementOf(node); }
        Iterator& operator++()
        {
            node = node->next;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return node != other.node; }

    private:
        const TqListNode* node;
    };
    Iterator begin() const { return Iterator(head); }
    Iterator end() const { return Iterator(nullptr); }

    int Count() const
    {
        int count = 0;
        for (const TqListNode* n = head; n; n = n->next)
            ++count;
        return count;
    }
};

template <typename T>
class TqDList : public TqList<T> {
public:
    ~TqDList() { DeleteAll(); }

    // Deletes every element, then frees the nodes; the list is empty afterwards.
    void DeleteAll()
    {
        TqListNode* node = this->head;
        while (node) {
            TqListNode* next = node->next;
            delete TqList<T>::ElementOf(node);
            delete node;
            node = next;
        }
        this->head = this->tail = nullptr;
    }
};
