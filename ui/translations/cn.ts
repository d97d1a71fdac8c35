<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>DialogShowQRCode</name>
    <message>
        <source>YES</source>
        <translation>是</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Get record file url failed!</source>
        <translation>获取录制文件地址失败！</translation>
    </message>
    <message>
        <source>Wait for record file created...</source>
        <translation>等待录制文件生成...</translation>
    </message>
    <message>
        <source>Scan qrcode and watch video</source>
        <translation>扫描二维码观看视频</translation>
    </message>
</context>
<context>
    <name>FlatDateTime</name>
    <message>
        <source>Year</source>
        <translation>年</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>月</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>日</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>时</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>分</translation>
    </message>
    <message>
        <source>Second</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>NO</source>
        <translation>否</translation>
    </message>
    <message>
        <source>YES</source>
        <translation>是</translation>
    </message>
</context>
<context>
    <name>FlatDialog</name>
    <message>
        <source>YES</source>
        <translation>是</translation>
    </message>
</context>
<context>
    <name>FlatIPAddress</name>
    <message>
        <source>NO</source>
        <translation>否</translation>
    </message>
    <message>
        <source>YES</source>
        <translation>是</translation>
    </message>
</context>
<context>
    <name>FlatListItemSubBox</name>
    <message>
        <source>Take</source>
        <translation>调用</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>替换</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>FlatMaterial</name>
    <message>
        <source>SONG</source>
        <translation>歌曲</translation>
    </message>
    <message>
        <source>BACKGROUND</source>
        <translation>背景</translation>
    </message>
    <message>
        <source>LOGO</source>
        <translation>台标</translation>
    </message>
    <message>
        <source>OVERLAY</source>
        <translation>叠加</translation>
    </message>
    <message>
        <source>VIDEO</source>
        <translation>视频</translation>
    </message>
    <message>
        <source>NDI INPUT</source>
        <translation>NDI 输入</translation>
    </message>
</context>
<context>
    <name>FlatSwitch</name>
    <message>
        <source>ON</source>
        <translation>开</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>关</translation>
    </message>
</context>
<context>
    <name>FlatVFAItem</name>
    <message>
        <source>NO</source>
        <translation>否</translation>
    </message>
    <message>
        <source>YES</source>
        <translation>是</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>参数</translation>
    </message>
</context>
<context>
    <name>FlatWaitDialog</name>
    <message>
        <source>Loading ...</source>
        <translation>加载中 ...</translation>
    </message>
</context>
<context>
    <name>KeyboardNumber</name>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
</context>
<context>
    <name>MainForm</name>
    <message>
        <source>BackGround</source>
        <translation>背景</translation>
    </message>
    <message>
        <source>OVERLAY</source>
        <translation>叠加</translation>
    </message>
    <message>
        <source>LOGO</source>
        <translation>台标</translation>
    </message>
</context>
<context>
    <name>MainFormLayerBar</name>
    <message>
        <source>BACKGROUND</source>
        <translation>背景</translation>
    </message>
    <message>
        <source>TEXT</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>OVERLAY</source>
        <translation>叠加</translation>
    </message>
    <message>
        <source>LOGO</source>
        <translation>台标</translation>
    </message>
    <message>
        <source>LAYER B</source>
        <translation>图层 B</translation>
    </message>
    <message>
        <source>LAYER A</source>
        <translation>图层 A</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Goto MediaForm?</source>
        <translation>前往素材页面？</translation>
    </message>
</context>
<context>
    <name>MainFormPvw</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Save current View?</source>
        <translation>保存当前场景？</translation>
    </message>
    <message>
        <source>Start Record?</source>
        <translation>开始录制？</translation>
    </message>
    <message>
        <source>Stop Record?</source>
        <translation>停止录制？</translation>
    </message>
    <message>
        <source>UDisk can't find or no enough!</source>
        <translation>未找到U盘或空间不足！</translation>
    </message>
    <message>
        <source>Start Stream</source>
        <translation>开始推流</translation>
    </message>
    <message>
        <source>Stop Stream</source>
        <translation>停止推流</translation>
    </message>
</context>
<context>
    <name>MenuForm</name>
    <message>
        <source>PIP</source>
        <translation>画中画</translation>
    </message>
    <message>
        <source>SCENE</source>
        <translation>场景</translation>
    </message>
    <message>
        <source>SETTING</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>TRANSIT EFFECTS</source>
        <translation>转场特效</translation>
    </message>
    <message>
        <source>PTZ</source>
        <translation>云台</translation>
    </message>
    <message>
        <source>CHROMA KEY</source>
        <translation>抠像</translation>
    </message>
    <message>
        <source>AUDIO</source>
        <translation>音频</translation>
    </message>
    <message>
        <source>OUTPUT</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Backgound layer can't layout!</source>
        <translation>背景图层不能布局！</translation>
    </message>
</context>
<context>
    <name>MenuForm_Analog_Audio</name>
    <message>
        <source>Instrument</source>
        <translation>乐器</translation>
    </message>
    <message>
        <source>Dynamic</source>
        <translation>动圈</translation>
    </message>
    <message>
        <source>Condenser</source>
        <translation>电容</translation>
    </message>
    <message>
        <source>Line-In</source>
        <translation>线路输入</translation>
    </message>
    <message>
        <source>Electric level</source>
        <translation>电平</translation>
    </message>
</context>
<context>
    <name>MenuForm_Audio</name>
    <message>
        <source>AUDIO</source>
        <translation>音频</translation>
    </message>
    <message>
        <source>INPUT</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>OUTPUT</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>Headphones</source>
        <translation>耳机</translation>
    </message>
    <message>
        <source>Speaker</source>
        <translation>扬声器</translation>
    </message>
    <message>
        <source>LISTEN</source>
        <translation>监听</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>开</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>关</translation>
    </message>
    <message>
        <source>4 faders</source>
        <translation>4推子</translation>
    </message>
    <message>
        <source>3 faders</source>
        <translation>3推子</translation>
    </message>
    <message>
        <source>Audio Delay</source>
        <translation>音频延时</translation>
    </message>
    <message>
        <source>Sound Effects</source>
        <translation>音效</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>No USB Drive connected - insert to select MP3 files</source>
        <translation>未连接U盘 - 请插入U盘以选择MP3文件</translation>
    </message>
    <message>
        <source>No MP3 files found on USB in %1</source>
        <translation>U盘的 %1 中没有MP3文件</translation>
    </message>
    <message>
        <source>MP3 files on USB in %1</source>
        <translation>U盘 %1 中的MP3文件</translation>
    </message>
    <message>
        <source>The file could not be copied</source>
        <translation>文件无法复制</translation>
    </message>
</context>
<context>
    <name>MenuForm_Cutout</name>
    <message>
        <source>Chroma Key</source>
        <translation>抠像</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>关</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>橙色</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>蓝色</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿色</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>最大值</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>最小值</translation>
    </message>
    <message>
        <source>Margin</source>
        <translation>边缘</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>复位</translation>
    </message>
</context>
<context>
    <name>MenuForm_Effect</name>
    <message>
        <source>Fast</source>
        <translation>快速</translation>
    </message>
    <message>
        <source>T-Bar</source>
        <translation>推杆</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
</context>
<context>
    <name>MenuForm_Effect_Select</name>
    <message>
        <source>SCENE</source>
        <translation>场景</translation>
    </message>
    <message>
        <source>SETTING</source>
        <translation>设置</translation>
    </message>
</context>
<context>
    <name>MenuForm_Input_Property</name>
    <message>
        <source>Input</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>Switch</source>
        <translation>开关</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>饱和度</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>对比度</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>蓝</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>复位</translation>
    </message>
</context>
<context>
    <name>MenuForm_Material</name>
    <message>
        <source>Background</source>
        <translation>背景</translation>
    </message>
</context>
<context>
    <name>MenuForm_MessageBox</name>
    <message>
        <source>NO</source>
        <translation>否</translation>
    </message>
    <message>
        <source>YES</source>
        <translation>是</translation>
    </message>
    <message>
        <source>ReBind</source>
        <translation>重新绑定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
</context>
<context>
    <name>MenuForm_Output</name>
    <message>
        <source>Login</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>SAVO Cloud account number</source>
        <translation>SAVO 云账号</translation>
    </message>
    <message>
        <source>Usb2 Mode</source>
        <translation>USB2 模式</translation>
    </message>
</context>
<context>
    <name>MenuForm_Output_Record</name>
    <message>
        <source>NO</source>
        <translation>否</translation>
    </message>
    <message>
        <source>YES</source>
        <translation>是</translation>
    </message>
    <message>
        <source>Flv</source>
        <translation>Flv</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>中</translation>
    </message>
    <message>
        <source>Mp4</source>
        <translation>Mp4</translation>
    </message>
</context>
<context>
    <name>MenuForm_PIP</name>
    <message>
        <source>SCALE</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>CROP</source>
        <translation>裁剪</translation>
    </message>
</context>
<context>
    <name>MenuForm_PIP_Setting</name>
    <message>
        <source>H Pos</source>
        <translation>水平位置</translation>
    </message>
    <message>
        <source>V Pos</source>
        <translation>垂直位置</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>缩放比例</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>复位</translation>
    </message>
    <message>
        <source>SCALE</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>CROP</source>
        <translation>裁剪</translation>
    </message>
</context>
<context>
    <name>MenuForm_Preview</name>
    <message>
        <source>Jump to pre monitoring</source>
        <translation>自动返回预监</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>关</translation>
    </message>
</context>
<context>
    <name>MenuForm_PTZ</name>
    <message>
        <source>Add the preset</source>
        <translation>添加预置位</translation>
    </message>
    <message>
        <source>Replace the preset</source>
        <translation>替换预置位</translation>
    </message>
    <message>
        <source>Delete the preset</source>
        <translation>删除预置位</translation>
    </message>
</context>
<context>
    <name>MenuForm_Scene</name>
    <message>
        <source>Add the preset</source>
        <translation>添加预置位</translation>
    </message>
    <message>
        <source>Replace the preset</source>
        <translation>替换预置位</translation>
    </message>
    <message>
        <source>Delete the preset</source>
        <translation>删除预置位</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
</context>
<context>
    <name>MenuForm_SceneSave</name>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
</context>
<context>
    <name>MenuForm_Setting</name>
    <message>
        <source>Bluetooth</source>
        <translation>蓝牙</translation>
    </message>
    <message>
        <source>Input Property</source>
        <translation>输入属性</translation>
    </message>
</context>
<context>
    <name>MenuForm_Setting_LED</name>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Cabinet Col</source>
        <translation>箱体列数</translation>
    </message>
    <message>
        <source>Cabinet Row</source>
        <translation>箱体行数</translation>
    </message>
    <message>
        <source>ConnectType</source>
        <translation>连接方式</translation>
    </message>
    <message>
        <source>Send Card Type</source>
        <translation>发送卡类型</translation>
    </message>
    <message>
        <source>X Offset</source>
        <translation>X 偏移</translation>
    </message>
    <message>
        <source>Y Offset</source>
        <translation>Y 偏移</translation>
    </message>
    <message>
        <source>linsm TS</source>
        <translation>灵星雨</translation>
    </message>
    <message>
        <source>novastar MSD</source>
        <translation>诺瓦</translation>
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
        <translation>第一步：将推杆推到顶部</translation>
    </message>
    <message>
        <source>First: Push T-Bar to the bottom</source>
        <translation>第一步：将推杆推到底部</translation>
    </message>
    <message>
        <source>Second: Open the switch</source>
        <translation>第二步：打开开关</translation>
    </message>
    <message>
        <source>Third: Push T-Bar to the bottom</source>
        <translation>第三步：将推杆推到底部</translation>
    </message>
    <message>
        <source>Third: Push T-Bar to the top</source>
        <translation>第三步：将推杆推到顶部</translation>
    </message>
    <message>
        <source>Fourth: Open the switch</source>
        <translation>第四步：打开开关</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>校准</translation>
    </message>
    <message>
        <source>Calibrating falied! plesse recalibrate</source>
        <translation>校准失败！请重新校准</translation>
    </message>
    <message>
        <source>Calibration successful</source>
        <translation>校准成功</translation>
    </message>
</context>
<context>
    <name>MenuForm_Update_Online</name>
    <message>
        <source>DownLoad</source>
        <translation>下载</translation>
    </message>
</context>
<context>
    <name>PublicFactoryHint</name>
    <message>
        <source>Factory reset in progress ....</source>
        <translation>正在恢复出厂设置 ....</translation>
    </message>
    <message>
        <source>Keep your device powered on!</source>
        <translation>请保持设备通电！</translation>
    </message>
</context>
<context>
    <name>PublicOutputSetHint</name>
    <message>
        <source>Output resolution is setting ....</source>
        <translation>正在设置输出分辨率 ....</translation>
    </message>
    <message>
        <source>Keep your device powered on!</source>
        <translation>请保持设备通电！</translation>
    </message>
</context>
<context>
    <name>PublicUdiskHint</name>
    <message>
        <source>The recording file is saving ....</source>
        <translation>正在保存录制文件 ....</translation>
    </message>
    <message>
        <source>Keep the UDisk connected!</source>
        <translation>请保持U盘连接！</translation>
    </message>
</context>
<context>
    <name>PublicUpdateHint</name>
    <message>
        <source>Bin update error, Please restart</source>
        <translation>升级文件出错，请重启</translation>
    </message>
    <message>
        <source>Upadate file broken</source>
        <translation>升级文件已损坏</translation>
    </message>
    <message>
        <source>Update in progress ....</source>
        <translation>正在升级 ....</translation>
    </message>
    <message>
        <source>Keep your device powered on!</source>
        <translation>请保持设备通电！</translation>
    </message>
</context>
<context>
    <name>TestForm_Touch</name>
    <message>
        <source>H Pos</source>
        <translation>水平位置</translation>
    </message>
    <message>
        <source>V Pos</source>
        <translation>垂直位置</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Add the preset</source>
        <translation>添加预置位</translation>
    </message>
    <message>
        <source>Replace the preset</source>
        <translation>替换预置位</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Waring</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The temperature is too high.
 Please check whether the fan is damaged！</source>
        <translation>温度过高。
 请检查风扇是否损坏！</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Backup background is empty</source>
        <translation>备用背景为空</translation>
    </message>
    <message>
        <source>Background url is empty</source>
        <translation>背景地址为空</translation>
    </message>
    <message>
        <source>UDisk can't find or no enough!</source>
        <translation>未找到U盘或空间不足！</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>替换</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Save successful</source>
        <translation>保存成功</translation>
    </message>
    <message>
        <source>Already unlocked</source>
        <translation>已解锁</translation>
    </message>
    <message>
        <source>Currently the device is in lock status,
 please long press the MENU key to unlock it!</source>
        <translation>当前设备处于锁定状态，
 请长按 MENU 键解锁！</translation>
    </message>
    <message>
        <source>Please move T-Bar to both ends !</source>
        <translation>请将 T-Bar 推到两端！</translation>
    </message>
    <message>
        <source>Whether to enter standby mode</source>
        <translation>是否进入待机模式</translation>
    </message>
    <message>
        <source>Please waiting ...</source>
        <translation>请稍候 ...</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Stream time &lt; 5s!</source>
        <translation>推流时间 &lt; 5秒！</translation>
    </message>
</context>
</TS>
