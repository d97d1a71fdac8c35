<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>DialogShowQRCode</name>
    <message>
        <source>YES</source>
        <translation>Confirm</translation>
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
    <name>FlatMaterial</name>
    <message>
        <source>SONG</source>
        <translation>AUDIO</translation>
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
</context>
<context>
    <name>MainForm</name>
    <message>
        <source>BackGround</source>
        <translation>BACKGROUND</translation>
    </message>
</context>
<context>
    <name>MainFormLayerBar</name>
    <message>
        <source>BACKGROUND</source>
        <translation>BG</translation>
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
    <name>MenuForm_PIP_Setting</name>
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
    <name>MenuForm_Update_Online</name>
    <message>
        <source>DownLoad</source>
        <translation>Download</translation>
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
</context>
</TS>
