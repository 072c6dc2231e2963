// The ad parameter reader (ad_params.h). Application thread, during a template's `new`.
#include "framework/adkit/ad_params.h"
