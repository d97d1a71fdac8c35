// One object of each back-end type; every screen reaches the device through
// these properties (vexauiproc.uiprocSys.getFan(), ...).
import QtQuick 2.15
import ulm_desktop.CUiproGetImageShareData 1.0
import ulm_desktop.CUiSystemSet 1.0
import ulm_desktop.CUiMCUSet 1.0
import ulm_desktop.CUiSwitchSet 1.0
import ulm_desktop.CUiAudioSet 1.0
import ulm_desktop.CUiTransSet 1.0
import ulm_desktop.CUiInputSet 1.0
import ulm_desktop.CUiOutputSet 1.0
import ulm_desktop.CUiprocCommunication 1.0
import ulm_desktop.UiprocLogoSet 1.0
import ulm_desktop.UiprocPublic 1.0
import ulm_desktop.UiprocVideoSet 1.0
import ulm_desktop.UiprocScene 1.0
import ulm_desktop.UiprocAnswerWeb 1.0
import ulm_desktop.UiprocDealSdk 1.0
import ulm_desktop.UiprocDealKeyBoard 1.0
import ulm_desktop.UiprocDealStream 1.0
import ulm_desktop.UiprocDealRecord 1.0
import ulm_desktop.UiprocAudioPlay 1.0
import ulm_desktop.UiprocLedSet 1.0
import ulm_desktop.UiprocDealDevContol 1.0

QtObject {
    property CUiproGetImageShareData_Desktop uiprocGetImageShareData: CUiproGetImageShareData_Desktop {}
    property CUiSystemSet_ULM_Desktop uiprocSys: CUiSystemSet_ULM_Desktop {}
    property CUiMCUSet_ULM_Desktop uiprocMcu: CUiMCUSet_ULM_Desktop {}
    property CUiSwitchSet_ULM_Desktop uiprocSwitch: CUiSwitchSet_ULM_Desktop {}
    property CUiAudioSet_ULM_Desktop uiprocAudio: CUiAudioSet_ULM_Desktop {}
    property CUiTransSet_ULM_Desktop uiprocTrans: CUiTransSet_ULM_Desktop {}
    property CUiInputSet_ULM_Desktop uiprocInput: CUiInputSet_ULM_Desktop {}
    property CUiOutputSet_ULM_Desktop uiprocOutput: CUiOutputSet_ULM_Desktop {}
    property CUiprocCommunication uiprocCommu: CUiprocCommunication {}
    property UiprocLogoSet_ULM_Desktop uiprocLogo: UiprocLogoSet_ULM_Desktop {}
    property UiprocPublic uiprocPublic: UiprocPublic {}
    property UiprocVideoSet uiprocVideo: UiprocVideoSet {}
    property UiprocScene uiprocScene: UiprocScene {}
    property UiprocAnswerWeb uiprocAnswerWeb: UiprocAnswerWeb {}
    property UiprocDealSdk uiprocDealSdk: UiprocDealSdk {}
    property UiprocDealKeyBoard uiprocDealKeyBoard: UiprocDealKeyBoard {}
    property UiprocDealStream uiprocDealStream: UiprocDealStream {}
    property UiprocDealRecord uiprocDealRecord: UiprocDealRecord {}
    property UiprocAudioPlay uiprocAudioPlay: UiprocAudioPlay {}
    property UiprocLedSet uiprocLedSet: UiprocLedSet {}
    property UiprocDealDevContol uiprocDealDevContol: UiprocDealDevContol {}
}
