#pragma once
// Bookkeeping of the enabled aim controllers and solvers that the aim pass steps.

namespace redoubt {
class AimController;
class AimIK;
}  // namespace redoubt

namespace redoubt::aim_ik_detail {
void Join(AimController* c, int* slot);
void Join(AimIK* s, int* slot);
void Leave(AimController* c, int* slot);
void Leave(AimIK* s, int* slot);
}  // namespace redoubt::aim_ik_detail
