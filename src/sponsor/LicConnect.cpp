#include "sponsor/Lic.h"

#include "game/Upcalls.h"

void Lic::ConnectToGame() {
  Upcalls::submitStat = Lic::Vandorel_SubmitStat;
  Upcalls::portalUserName = Lic::Vandorel_GetUserName;
}
