/*
 * Flattens the broadphase's trees by recursion: each node is appended before its children, and
 * `next` is filled in once its subtree is complete.
 */
#include "engine/physics/detail/RayTree.h"

namespace Engine::detail {

void RayTree::Refresh(const CountedBroadphase& broadphase) {
    if (broadphase.Changes() == m_Copied) return;
    m_Copied = broadphase.Changes();
    m_Nodes.clear();
    for (const btDbvt& tree : broadphase.m_sets)
        if (tree.m_root) Append(tree.m_root);
}

void RayTree::Append(const btDbvtNode* node) {
    // Kept as an index: the recursive calls can grow m_Nodes, which moves its elements and leaves
    // `packed` dangling.
    const size_t at = m_Nodes.size();
    Node& packed = m_Nodes.emplace_back();
    packed.bounds[0] = node->volume.Mins();
    packed.bounds[1] = node->volume.Maxs();
    if (node->isinternal()) {
        // A walk with a stack takes the child pushed last first: the second.
        Append(node->childs[1]);
        Append(node->childs[0]);
    } else {
        packed.proxy = static_cast<const btBroadphaseProxy*>(node->data);
    }
    m_Nodes[at].next = static_cast<int32_t>(m_Nodes.size());
}

} // namespace Engine::detail
