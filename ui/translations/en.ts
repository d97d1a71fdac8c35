<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>DialogShowQRCode</name>
    <message>
        <source>YES</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Get record file url failed!</source>
        <translation>Get record file url failed!</translation>
    </message>
    <message>
        <source>Wait for record file created...</source>
        <translation>Wait for record file created...</translation>
    </message>
    <message>
        <source>Scan qrcode and watch video</source>
        <translation>Scan qrcode and watch video</translation>
    </message>
</context>
<context>
    <name>FlatDateTime</name>
    <message>
        <source>Year</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Month</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Hour</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>Minute</translation>
    </message>
    <message>
        <source>Second</source>
        <translation>Second</translation>
    </message>
    <message>
        <source>NO</source>
        <translation>NO</translation>
    </message>
    <message>
        <source>YES</source>
        <translation>YES</translation>
    </message>
</context>
<context>
    <name>FlatDialog</name>
    <message>
        <source>YES</source>
        <translation>YES</translation>
    </message>
</context>
<context>
    <name>FlatIPAddress</name>
    <message>
        <source>NO</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>YES</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>FlatListItemSubBox</name>
    <message>
        <source>Take</source>
        <translation>Take</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>FlatMaterial</name>
    <message>
        <source>SONG</source>
        <translation>AUDIO</translation>
    </message>
    <message>
        <source>BACKGROUND</source>
        <translation>BACKGROUND</translation>
    </message>
    <message>
        <source>LOGO</source>
        <translation>LOGO</translation>
    </message>
    <message>
        <source>OVERLAY</source>
        <translation>OVERLAY</translation>
    </message>
    <message>
        <source>VIDEO</source>
        <translation>VIDEO</translation>
    </message>
    <message>
        <source>NDI INPUT</source>
        <translation>NDI INPUT</translation>
    </message>
</context>
<context>
    <name>FlatSwitch</name>
    <message>
        <source>ON</source>
        <translation>ON</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>OFF</translation>
    </message>
</context>
<context>
    <name>FlatVFAItem</name>
    <message>
        <source>NO</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>YES</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Parameter</translation>
    </message>
</context>
<context>
    <name>FlatWaitDialog</name>
    <message>
        <source>Loading ...</source>
        <translation>Loading ...</translation>
    </message>
</context>
<context>
    <name>KeyboardNumber</name>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
</context>
<context>
    <name>MainForm</name>
    <message>
        <source>BackGround</source>
        <translation>BACKGROUND</translation>
    </message>
    <message>
        <source>OVERLAY</source>
        <translation>OVERLAY</translation>
    </message>
    <message>
        <source>LOGO</source>
        <translation>LOGO</translation>
    </message>
</context>
<context>
    <name>MainFormLayerBar</name>
    <message>
        <source>BACKGROUND</source>
        <translation>BG</translation>
    </message>
    <message>
        <source>TEXT</source>
        <translation>TEXT</translation>
    </message>
    <message>
        <source>OVERLAY</source>
        <translation>OVERLAY</translation>
    </message>
    <message>
        <source>LOGO</source>
        <translation>LOGO</translation>
    </message>
    <message>
        <source>LAYER B</source>
        <translation>LAYER B</translation>
    </message>
    <message>
        <source>LAYER A</source>
        <translation>LAYER A</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Goto MediaForm?</source>
        <translation>Goto MediaForm?</translation>
    </message>
</context>
<context>
    <name>MainFormPvw</name>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Save current View?</source>
        <translation>Save current View?</translation>
    </message>
    <message>
        <source>Start Record?</source>
        <translation>Start Record?</translation>
    </message>
    <message>
        <source>Stop Record?</source>
        <translation>Stop Record?</translation>
    </message>
    <message>
        <source>UDisk can't find or no enough!</source>
        <translation>UDisk can't find or no enough!</translation>
    </message>
    <message>
        <source>Start Stream</source>
        <translation>Start Stream</translation>
    </message>
    <message>
        <source>Stop Stream</source>
        <translation>Stop Stream</translation>
    </message>
</context>
<context>
    <name>MenuForm</name>
    <message>
        <source>PIP</source>
        <translation>LAYOUT</translation>
    </message>
    <message>
        <source>SCENE</source>
        <translation>VIEWS</translation>
    </message>
    <message>
        <source>SETTING</source>
        <translation>SETTINGS</translation>
    </message>
    <message>
        <source>TRANSIT EFFECTS</source>
        <translation>TRANSIT EFFECTS</translation>
    </message>
    <message>
        <source>PTZ</source>
        <translation>PTZ</translation>
    </message>
    <message>
        <source>CHROMA KEY</source>
        <translation>CHROMA KEY</translation>
    </message>
    <message>
        <source>AUDIO</source>
        <translation>AUDIO</translation>
    </message>
    <message>
        <source>OUTPUT</source>
        <translation>OUTPUT</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Backgound layer can't layout!</source>
        <translation>Backgound layer can't layout!</translation>
    </message>
</context>
<context>
    <name>MenuForm_Analog_Audio</name>
    <message>
        <source>Instrument</source>
        <translation>Instrument</translation>
    </message>
    <message>
        <source>Dynamic</source>
        <translation>Dynamic</translation>
    </message>
    <message>
        <source>Condenser</source>
        <translation>Condenser</translation>
    </message>
    <message>
        <source>Line-In</source>
        <translation>Line-In</translation>
    </message>
    <message>
        <source>Electric level</source>
        <translation>Electric level</translation>
    </message>
</context>
<context>
    <name>MenuForm_Audio</name>
    <message>
        <source>AUDIO</source>
        <translation>AUDIO</translation>
    </message>
    <message>
        <source>INPUT</source>
        <translation>INPUT</translation>
    </message>
    <message>
        <source>OUTPUT</source>
        <translation>OUTPUT</translation>
    </message>
    <message>
        <source>Headphones</source>
        <translation>Headphones</translation>
    </message>
    <message>
        <source>Speaker</source>
        <translation>Speaker</translation>
    </message>
    <message>
        <source>LISTEN</source>
        <translation>LISTEN</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>ON</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>OFF</translation>
    </message>
    <message>
        <source>4 faders</source>
        <translation>4 faders</translation>
    </message>
    <message>
        <source>3 faders</source>
        <translation>3 faders</translation>
    </message>
    <message>
        <source>Audio Delay</source>
        <translation>Audio Delay</translation>
    </message>
    <message>
        <source>Sound Effects</source>
        <translation>Sound Effects</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>No USB Drive connected - insert to select MP3 files</source>
        <translation>No USB Drive connected - insert to select MP3 files</translation>
    </message>
    <message>
        <source>No MP3 files found on USB in %1</source>
        <translation>No MP3 files found on USB in %1</translation>
    </message>
    <message>
        <source>MP3 files on USB in %1</source>
        <translation>MP3 files on USB in %1</translation>
    </message>
    <message>
        <source>The file could not be copied</source>
        <translation>The file could not be copied</translation>
    </message>
</context>
<context>
    <name>MenuForm_Cutout</name>
    <message>
        <source>Chroma Key</source>
        <translation>Chroma Key</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>OFF</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Margin</source>
        <translation>Margin</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
</context>
<context>
    <name>MenuForm_Effect</name>
    <message>
        <source>Fast</source>
        <translation>AUTO</translation>
    </message>
    <message>
        <source>T-Bar</source>
        <translation>WIPE</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Time</translation>
    </message>
</context>
<context>
    <name>MenuForm_Effect_Select</name>
    <message>
        <source>SCENE</source>
        <translation>VIEWS</translation>
    </message>
    <message>
        <source>SETTING</source>
        <translation>SETTINGS</translation>
    </message>
</context>
<context>
    <name>MenuForm_Input_Property</name>
    <message>
        <source>Input</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Switch</source>
        <translation>Switch</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
</context>
<context>
    <name>MenuForm_Material</name>
    <message>
        <source>Background</source>
        <translation>BACKGROUND</translation>
    </message>
</context>
<context>
    <name>MenuForm_MessageBox</name>
    <message>
        <source>NO</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>YES</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>ReBind</source>
        <translation>Rebind</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Done</translation>
    </message>
</context>
<context>
    <name>MenuForm_Output</name>
    <message>
        <source>Login</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>SAVO Cloud account number</source>
        <translation>SAVO cloud account number</translation>
    </message>
    <message>
        <source>Usb2 Mode</source>
        <translation>USB2 Mode</translation>
    </message>
</context>
<context>
    <name>MenuForm_Output_Record</name>
    <message>
        <source>NO</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>YES</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Flv</source>
        <translation>flv</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Middle</translation>
    </message>
    <message>
        <source>Mp4</source>
        <translation>mp4</translation>
    </message>
</context>
<context>
    <name>MenuForm_PIP</name>
    <message>
        <source>SCALE</source>
        <translation>SCALE</translation>
    </message>
    <message>
        <source>CROP</source>
        <translation>CROP</translation>
    </message>
</context>
<context>
    <name>MenuForm_PIP_Setting</name>
    <message>
        <source>H Pos</source>
        <translation>H Position</translation>
    </message>
    <message>
        <source>V Pos</source>
        <translation>V Position</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>SCALE</source>
        <translation>SCALE</translation>
    </message>
    <message>
        <source>CROP</source>
        <translation>CROP</translation>
    </message>
</context>
<context>
    <name>MenuForm_Preview</name>
    <message>
        <source>Jump to pre monitoring</source>
        <translation>Jump to pre monitoring</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>OFF</translation>
    </message>
</context>
<context>
    <name>MenuForm_PTZ</name>
    <message>
        <source>Add the preset</source>
        <translation>Add the view</translation>
    </message>
    <message>
        <source>Replace the preset</source>
        <translation>Replace the view</translation>
    </message>
    <message>
        <source>Delete the preset</source>
        <translation>Delete the view</translation>
    </message>
</context>
<context>
    <name>MenuForm_Scene</name>
    <message>
        <source>Add the preset</source>
        <translation>Add the view</translation>
    </message>
    <message>
        <source>Replace the preset</source>
        <translation>Replace the view</translation>
    </message>
    <message>
        <source>Delete the preset</source>
        <translation>Delete the view</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>SAVE</translation>
    </message>
</context>
<context>
    <name>MenuForm_SceneSave</name>
    <message>
        <source>Save</source>
        <translation>SAVE</translation>
    </message>
</context>
<context>
    <name>MenuForm_Setting</name>
    <message>
        <source>Bluetooth</source>
        <translation>BlueTooth</translation>
    </message>
    <message>
        <source>Input Property</source>
        <translation>Color Management</translation>
    </message>
</context>
<context>
    <name>MenuForm_Setting_LED</name>
    <message>
        <source>Save</source>
        <translation>SAVE</translation>
    </message>
    <message>
        <source>Cabinet Col</source>
        <translation>Horizontal Cabinet QTY</translation>
    </message>
    <message>
        <source>Cabinet Row</source>
        <translation>Vertical Cabinet QTY</translation>
    </message>
    <message>
        <source>ConnectType</source>
        <translation>Connect Type</translation>
    </message>
    <message>
        <source>Send Card Type</source>
        <translation>Ctrl MFRS</translation>
    </message>
    <message>
        <source>X Offset</source>
        <translation>X POS</translation>
    </message>
    <message>
        <source>Y Offset</source>
        <translation>Y POS</translation>
    </message>
    <message>
        <source>linsm TS</source>
        <translation>linsn</translation>
    </message>
    <message>
        <source>novastar MSD</source>
        <translation>novastar</translation>
    </message>
</context>
<context>
    <name>MenuForm_Setting_Language</name>
    <message>
        <source>Chinese</source>
        <translation>中文</translation>
    </message>
</context>
<context>
    <name>MenuForm_Setting_TBar</name>
    <message>
        <source>First: Push T-Bar to the top</source>
        <translation>First: Push T-Bar to the top</translation>
    </message>
    <message>
        <source>First: Push T-Bar to the bottom</source>
        <translation>First: Push T-Bar to the bottom</translation>
    </message>
    <message>
        <source>Second: Open the switch</source>
        <translation>Second: Open the switch</translation>
    </message>
    <message>
        <source>Third: Push T-Bar to the bottom</source>
        <translation>Third: Push T-Bar to the bottom</translation>
    </message>
    <message>
        <source>Third: Push T-Bar to the top</source>
        <translation>Third: Push T-Bar to the top</translation>
    </message>
    <message>
        <source>Fourth: Open the switch</source>
        <translation>Fourth: Open the switch</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <source>Calibrating falied! plesse recalibrate</source>
        <translation>Calibrating falied! plesse recalibrate</translation>
    </message>
    <message>
        <source>Calibration successful</source>
        <translation>Calibration successful</translation>
    </message>
</context>
<context>
    <name>MenuForm_Update_Online</name>
    <message>
        <source>DownLoad</source>
        <translation>Download</translation>
    </message>
</context>
<context>
    <name>PublicFactoryHint</name>
    <message>
        <source>Factory reset in progress ....</source>
        <translation>Factory reset in progress ....</translation>
    </message>
    <message>
        <source>Keep your device powered on!</source>
        <translation>Keep your device powered on!</translation>
    </message>
</context>
<context>
    <name>PublicOutputSetHint</name>
    <message>
        <source>Output resolution is setting ....</source>
        <translation>Output resolution is setting ....</translation>
    </message>
    <message>
        <source>Keep your device powered on!</source>
        <translation>Keep your device powered on!</translation>
    </message>
</context>
<context>
    <name>PublicUdiskHint</name>
    <message>
        <source>The recording file is saving ....</source>
        <translation>The recording file is saving ....</translation>
    </message>
    <message>
        <source>Keep the UDisk connected!</source>
        <translation>Keep the UDisk connected!</translation>
    </message>
</context>
<context>
    <name>PublicUpdateHint</name>
    <message>
        <source>Bin update error, Please restart</source>
        <translation>Bin update error, Please restart</translation>
    </message>
    <message>
        <source>Upadate file broken</source>
        <translation>Upadate file broken</translation>
    </message>
    <message>
        <source>Update in progress ....</source>
        <translation>Update in progress ....</translation>
    </message>
    <message>
        <source>Keep your device powered on!</source>
        <translation>Keep your device powered on!</translation>
    </message>
</context>
<context>
    <name>TestForm_Touch</name>
    <message>
        <source>H Pos</source>
        <translation>H Position</translation>
    </message>
    <message>
        <source>V Pos</source>
        <translation>V Position</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Add the preset</source>
        <translation>Add the view</translation>
    </message>
    <message>
        <source>Replace the preset</source>
        <translation>Replace the view</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>SAVE</translation>
    </message>
    <message>
        <source>Waring</source>
        <translation>Waring</translation>
    </message>
    <message>
        <source>The temperature is too high.
 Please check whether the fan is damaged！</source>
        <translation>The temperature is too high.
 Please check whether the fan is damaged！</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Backup background is empty</source>
        <translation>Backup background is empty</translation>
    </message>
    <message>
        <source>Background url is empty</source>
        <translation>Background url is empty</translation>
    </message>
    <message>
        <source>UDisk can't find or no enough!</source>
        <translation>UDisk can't find or no enough!</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Save successful</source>
        <translation>Save successful</translation>
    </message>
    <message>
        <source>Already unlocked</source>
        <translation>Already unlocked</translation>
    </message>
    <message>
        <source>Currently the device is in lock status,
 please long press the MENU key to unlock it!</source>
        <translation>Currently the device is in lock status,
 please long press the MENU key to unlock it!</translation>
    </message>
    <message>
        <source>Please move T-Bar to both ends !</source>
        <translation>Please move T-Bar to both ends !</translation>
    </message>
    <message>
        <source>Whether to enter standby mode</source>
        <translation>Whether to enter standby mode</translation>
    </message>
    <message>
        <source>Please waiting ...</source>
        <translation>Please waiting ...</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Stream time &lt; 5s!</source>
        <translation>Stream time &lt; 5s!</translation>
    </message>
</context>
</TS>
