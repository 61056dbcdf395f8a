#include "support/TqList.h"

#include <new>

void TqVoidList::Append(void* element)
{
    TqListNode* node = new (std::nothrow) TqListNode{nullptr, tail, element};
    if (!node)
        return;
    if (!head)
        head = node;
    if (tail)
        tail->next = node;
    tail = node;
}

TqListNode* TqVoidList::Find(const void* element) const
{
    for (TqListNode* node = head; node; node = node->next)
        if (node->element == element)
            return node;
    return nullptr;
}

void* TqVoidList::Remove(const void* element)
{
    TqListNode* node = Find(element);
    if (!node)
        return nullptr;
    void* found = node->element;
    Unlink(node);
    delete node;
    return found;
}

void TqVoidList::Unlink(TqListNode* node)
{
    if (node->prev)
        node->prev->next = node->next;
    if (node->next)
        node->next->prev = node->prev;
    if (tail == node)
        tail = node->prev;
    if (head == node)
        head = node->next;
}

void TqVoidList::Clear()
{
    TqListNode* node = head;
    while (node) {
        TqListNode* next = node->next;
        delete node;
        node = next;
    }
    head = tail = nullptr;
}
