// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// Walks over bare trees for the white-box tests: texts built from the characters on each path, as
// a reference for the completion object's lists of stored texts.
#ifndef TREEWALKS_H
#define TREEWALKS_H

#include "tuocompletionmatcheswrapper_p.h"
#include "tuocomptreenode_p.h"

#include <QString>

#include <vector>

inline const TuoCompTreeNode *lastChild(const TuoCompTreeNode *node)
{
    const TuoCompTreeNode *child = node->firstChild();
    while (child && child->next())
        child = child->next();
    return child;
}

// Appends every item below node to matches, each as prefix followed by the characters on its path, in
// tree-walk order; with withWeights each text also gets a colon and its weight in decimal. Without
// recursion (a frame per branching node, one shared text buffer), so deep trees cannot exhaust the stack.
inline void collectItemsBelow(const TuoCompTreeNode *node, const QString &prefix,
    TuoCompletionMatchesWrapper &matches, bool withWeights)
{
    struct Frame
    {
        const TuoCompTreeNode *nextChild;
        qsizetype prefixLength;
    };
    std::vector<Frame> stack;
    QString text = prefix;
    stack.push_back(Frame { node->firstChild(), text.size() });
    while (!stack.empty()) {
        Frame &frame = stack.back();
        const TuoCompTreeNode *child = frame.nextChild;
        if (!child) {
            stack.pop_back();
            continue;
        }
        frame.nextChild = child->next();
        text.truncate(frame.prefixLength);
        if (!child->isEndNode())
            text.append(child->character());
        const TuoCompTreeNode *n = child;
        while (n->childCount() == 1) {
            n = n->firstChild();
            if (n->isEndNode())
                break;
            text.append(n->character());
        }
        if (n->isEndNode()) {
            QString item = text;
            if (withWeights)
                item += QLatin1Char(':') + QString::number(n->weight());
            matches.append(int(n->weight()), item);
        }
        if (n->childCount() >= 2)
            stack.push_back(Frame { n->firstChild(), text.size() });
    }
}

#endif
