// The back-end objects that Vexauiproc.qml creates, one of each type, each
// in a file of its own.
#pragma once

#include "cuiaudioset_ulm_desktop.h"
#include "cuiinputset_ulm_desktop.h"
#include "cuimcuset_ulm_desktop.h"
#include "cuioutputset_ulm_desktop.h"
#include "cuiproccommunication.h"
#include "cuiprogetimagesharedata_desktop.h"
#include "cuiswitchset_ulm_desktop.h"
#include "cuisystemset_ulm_desktop.h"
#include "cuitransset_ulm_desktop.h"
#include "uiprocanswerweb.h"
#include "uiprocdealdevcontol.h"
#include "uiprocdealkeyboard.h"
#include "uiprocdealrecord.h"
#include "uiprocdealsdk.h"
#include "uiprocdealstream.h"
#include "uiproclogoset_ulm_desktop.h"
#include "uiprocpublic.h"
#include "uiprocscene.h"
#include "uiprocsmall.h"
