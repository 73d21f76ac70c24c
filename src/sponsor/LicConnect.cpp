#include "game/Upcalls.h"
#include "sponsor/Lic.h"

void Lic::ConnectToGame() {
  Upcalls::submitStat = Lic::Vandorel_SubmitStat;
  Upcalls::portalUserName = Lic::Vandorel_GetUserName;
}
