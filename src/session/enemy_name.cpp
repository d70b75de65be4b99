/*
 * Picks a random index into the name list on each enable and puts that entry on the label, if
 * there is one.
 */
#include "session/enemy_name.h"

#include "platform/engine/random.h"
#include "platform/engine/reflect.h"

namespace redoubt {

static const TypeRegistration<EnemyName> kEnemyName = Reflect<EnemyName>("EnemyName")
                                                          .Field("Nametxt", &EnemyName::Nametxt)
                                                          .Field("RandonName", &EnemyName::RandonName)
                                                          .Field("currentname", &EnemyName::currentname);

void EnemyName::OnEnable() {
  // With no names there is no valid index to draw; the label and currentname stay as they were.
  if (RandonName.empty()) return;
  currentname = Random::Range(0, static_cast<int>(RandonName.size()));
  if (Text* label = Nametxt.get()) label->text = RandonName[currentname];
}

}  // namespace redoubt
