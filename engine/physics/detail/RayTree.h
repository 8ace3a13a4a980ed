#pragma once
// The broadphase's two trees (moving and resting objects) laid out for rays: one flat array in the order a ray walks
// them, each node followed by its subtree, so that a ray reads memory front to back instead of chasing the tree's
// scattered nodes. The copy is rebuilt at the first ray after the broadphase changed (at most once a step, while
// runners move), and a ray walks the same nodes in the same order as it would the trees themselves.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstdint>
#include <vector>

namespace Engine::detail {

/// Bullet's tree broadphase counting its changes: every proxy added, moved or removed and every pass over the pairs
/// (which rebalances the trees) moves the count on. The broadphase works exactly as Bullet's own.
class CountedBroadphase : public btDbvtBroadphase {
public:
    /// moves on with every change to the trees; never repeats
    uint64_t Changes() const { return m_Changes; }

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override {
        ++m_Changes;
        return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                             collisionFilterMask, dispatcher);
    }
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        ++m_Changes;
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
    }
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override {
        ++m_Changes;
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    }
    void calculateOverlappingPairs(btDispatcher* dispatcher) override {
        ++m_Changes;
        btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    }
    void resetPool(btDispatcher* dispatcher) override {
        ++m_Changes;
        btDbvtBroadphase::resetPool(dispatcher);
    }

private:
    uint64_t m_Changes = 1;
};

class RayTree {
public:
    struct Node {
        /// the node's box: mins, maxs (as the tree holds it)
        btVector3 bounds[2];
        /// the index of the first node after this one's subtree (where a ray goes when it misses this box)
        int32_t next = 0;
        /// the object's proxy for a leaf; nullptr inside the tree
        const btBroadphaseProxy* proxy = nullptr;
    };

    /// Copies the trees again when the broadphase changed since the last copy.
    void Refresh(const CountedBroadphase& broadphase);
    /// The nodes of the moving set, then of the resting set; each node's children follow it, its second child's
    /// subtree first (the order of Bullet's own walk, and of ours before this copy).
    const std::vector<Node>& Nodes() const { return m_Nodes; }

private:
    void Append(const btDbvtNode* node);

    std::vector<Node> m_Nodes;
    uint64_t m_Copied = 0;
};

} // namespace Engine::detail
