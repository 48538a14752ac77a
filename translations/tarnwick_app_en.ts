<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>tarnwick::DemoTerminal</name>
    <message>
        <source>&gt;演示模式:找不到模拟终端程序%1,请先编译tarnwick-sim!</source>
        <translation>&gt;Demo: simulator %1 not found, build tarnwick-sim first!</translation>
    </message>
    <message>
        <source>&gt;演示模式:模拟终端启动失败:%1</source>
        <translation>&gt;Demo: simulator failed to start: %1</translation>
    </message>
    <message>
        <source>&gt;演示模式:模拟终端(%1)已接入串口COM%2</source>
        <translation>&gt;Demo: simulated terminal (%1) attached as COM%2</translation>
    </message>
    <message>
        <source>&gt;演示模式:模拟终端没有在COM%1上就绪!</source>
        <translation>&gt;Demo: simulated terminal not ready on COM%1!</translation>
    </message>
</context>
<context>
    <name>tarnwick::ExitQuestion</name>
    <message>
        <source>传感器终端配置工具!</source>
        <translation>Sensor Terminal Configuration Tool!</translation>
    </message>
    <message>
        <source>此项操作将退出配置工具，您是否继续？</source>
        <translation>This will close the configuration tool. Continue?</translation>
    </message>
</context>
<context>
    <name>tarnwick::GangUpgradeDialog</name>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>终端类型</source>
        <translation>Terminal kind</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>固件文件</source>
        <translation>Firmware file</translation>
    </message>
    <message>
        <source>串口</source>
        <translation>Serial ports</translation>
    </message>
    <message>
        <source>批量升级</source>
        <translation>Gang upgrade</translation>
    </message>
    <message>
        <source>请至少选择一个串口</source>
        <translation>Choose at least one serial port</translation>
    </message>
    <message>
        <source>请先选择固件文件</source>
        <translation>Choose the firmware file first</translation>
    </message>
    <message>
        <source>正在升级 %1 台终端</source>
        <translation>Upgrading %1 terminals</translation>
    </message>
    <message>
        <source>通过 %1 台: %2；未通过 %3 台: %4</source>
        <translation>Passed %1: %2; not passed %3: %4</translation>
    </message>
    <message>
        <source>无</source>
        <translation>none</translation>
    </message>
</context>
<context>
    <name>tarnwick::GangUpgradePort</name>
    <message>
        <source>终端没有应答“NB FOTA”，未进入升级模式</source>
        <translation>The terminal did not answer “NB FOTA” and did not enter upgrade mode</translation>
    </message>
    <message>
        <source>终端未进入升级模式</source>
        <translation>The terminal did not enter upgrade mode</translation>
    </message>
    <message>
        <source>升级已停止</source>
        <translation>Upgrade stopped</translation>
    </message>
</context>
<context>
    <name>tarnwick::HelpPage</name>
    <message>
        <source>Korvessa 传感科技有限公司</source>
        <translation>Korvessa Sensing Technology Co., Ltd.</translation>
    </message>
    <message>
        <source>传感器配置工具 v1.7 (终端系列的版本)</source>
        <translation>Sensor Configuration Tool v1.7 (the terminal family&apos;s version)</translation>
    </message>
    <message>
        <source>Tarnwick 程序版本 %1</source>
        <translation>Tarnwick program version %1</translation>
    </message>
    <message>
        <source>技术支持: support@korvessa.example</source>
        <translation>Support: support@korvessa.example</translation>
    </message>
    <message>
        <source>版权所有 (C) Korvessa 保留所有权利</source>
        <translation>Copyright (C) Korvessa. All rights reserved.</translation>
    </message>
    <message>
        <source>关于 Tarnwick</source>
        <translation>About Tarnwick</translation>
    </message>
</context>
<context>
    <name>tarnwick::LogPage</name>
    <message>
        <source>保存日志</source>
        <translation>Save log</translation>
    </message>
    <message>
        <source>日志</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>文本文件 (*.txt);;所有文件 (*)</source>
        <translation>Text files (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>日志没有保存到%1:%2</source>
        <translation>Log not saved to %1: %2</translation>
    </message>
</context>
<context>
    <name>tarnwick::MainView</name>
    <message>
        <source>&gt;传感器终端配置工具,启动完成....</source>
        <translation>&gt;Sensor terminal configuration tool started....</translation>
    </message>
    <message>
        <source>&gt;请按以下步骤进行操作:</source>
        <translation>&gt;Please proceed as follows:</translation>
    </message>
    <message>
        <source>&gt;1、在串口配置页,打开设备串口</source>
        <translation>&gt;1. Open the device port on the serial settings page</translation>
    </message>
    <message>
        <source>&gt;2、选择相应的传感器</source>
        <translation>&gt;2. Choose the sensor kind</translation>
    </message>
    <message>
        <source>&gt;3、对传感器进行参数配置及测试</source>
        <translation>&gt;3. Configure and test the sensor</translation>
    </message>
    <message>
        <source>&gt;串口未打开,请先在“串口”设置中打开设备串口,再选择传感器!</source>
        <translation>&gt;The port is not open: open the device port in &quot;Serial&quot; first, then choose the sensor!</translation>
    </message>
    <message>
        <source>&gt;正在进行设备初始化.....</source>
        <translation>&gt;Initialising the device.....</translation>
    </message>
    <message>
        <source>&gt;尝试连接到设备.....</source>
        <translation>&gt;Connecting to the device.....</translation>
    </message>
    <message>
        <source>无应答</source>
        <translation>No answer</translation>
    </message>
    <message>
        <source>串口已断开</source>
        <translation>Port lost</translation>
    </message>
    <message>
        <source>串口已关闭</source>
        <translation>Port closed</translation>
    </message>
    <message>
        <source>串口未打开</source>
        <translation>Port not open</translation>
    </message>
    <message>
        <source>发送失败</source>
        <translation>Send failed</translation>
    </message>
    <message>
        <source>&gt;“%1”(%2)%3秒内无应答,请检查终端是否上电并接好!</source>
        <translation>&gt;&quot;%1&quot; (%2) got no answer within %3 s, check that the terminal is powered and connected!</translation>
    </message>
    <message>
        <source>&gt;“%1”(%2)未得到应答:串口已断开!</source>
        <translation>&gt;&quot;%1&quot; (%2) got no answer: the port was lost!</translation>
    </message>
    <message>
        <source>&gt;“%1”(%2)未得到应答:串口已关闭!</source>
        <translation>&gt;&quot;%1&quot; (%2) got no answer: the port was closed!</translation>
    </message>
    <message>
        <source>&gt;“%1”未发送:串口未打开,请先在“串口”设置中打开设备串口!</source>
        <translation>&gt;&quot;%1&quot; not sent: the port is not open, open the device port in &quot;Serial&quot; first!</translation>
    </message>
    <message>
        <source>&gt;“%1”(%2)发送失败,请检查串口!</source>
        <translation>&gt;&quot;%1&quot; (%2) could not be sent, check the port!</translation>
    </message>
    <message>
        <source>&gt;升级已中断，不会自动继续，请重新开始升级</source>
        <translation>&gt;Upgrade interrupted; it will not resume. Please start the upgrade again</translation>
    </message>
    <message>
        <source>%1。
要切换到“%2”页吗?</source>
        <translation>%1.
Switch to the “%2” page?</translation>
    </message>
    <message>
        <source>切换</source>
        <translation>Switch</translation>
    </message>
    <message>
        <source>留在此页</source>
        <translation>Stay on this page</translation>
    </message>
    <message>
        <source>终端类型</source>
        <translation>Terminal kind</translation>
    </message>
</context>
<context>
    <name>tarnwick::MainWindow</name>
    <message>
        <source>批量升级</source>
        <translation>Gang upgrade</translation>
    </message>
</context>
<context>
    <name>tarnwick::MultiPortEntry</name>
    <message>
        <source>多口产线</source>
        <translation>Multi-port station</translation>
    </message>
</context>
<context>
    <name>tarnwick::PortScan</name>
    <message>
        <source>&gt;串口%1不存在或已被拔出,请检查设备连接后点击&quot;刷新&quot;重试!</source>
        <translation>&gt;Port %1 does not exist or was unplugged, check the device and press &quot;Refresh&quot;!</translation>
    </message>
    <message>
        <source>&gt;串口%1已被其他程序占用,请关闭占用该串口的程序后重试!</source>
        <translation>&gt;Port %1 is in use by another program, close it and try again!</translation>
    </message>
    <message>
        <source>&gt;没有权限打开串口%1(%2),请将当前用户加入%3用户组后重新登录再试!</source>
        <translation>&gt;No permission to open port %1 (%2), add your user to the group %3 and log in again!</translation>
    </message>
    <message>
        <source>&gt;%1(%2)不是串口设备,请选择其他串口!</source>
        <translation>&gt;%1 (%2) is not a serial device, choose another port!</translation>
    </message>
    <message>
        <source>&gt;串口%1不支持所选的波特率或效验方式,请更改设置后重试!</source>
        <translation>&gt;Port %1 does not support the chosen speed or parity, change them and try again!</translation>
    </message>
    <message>
        <source>&gt;串口%1打开失败!</source>
        <translation>&gt;Port %1 could not be opened!</translation>
    </message>
    <message>
        <source>&gt;串口%1打开失败:%2</source>
        <translation>&gt;Port %1 could not be opened: %2</translation>
    </message>
    <message>
        <source>&gt;串口%1已断开,停止发送数据,请检查设备连接后重新打开串口!</source>
        <translation>&gt;Port %1 was lost, sending stopped; check the device and open the port again!</translation>
    </message>
</context>
<context>
    <name>tarnwick::PortSettingsDialog</name>
    <message>
        <source>&gt;串口%1已关闭</source>
        <translation>&gt;Port %1 closed</translation>
    </message>
    <message>
        <source>&gt;串口%1已打开,波特率%2,校验%3</source>
        <translation>&gt;Port %1 opened, %2 baud, parity %3</translation>
    </message>
    <message>
        <source>串口配置页</source>
        <translation>Serial Settings</translation>
    </message>
    <message>
        <source>串口参数</source>
        <translation>Port settings</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>串    口:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>波特率:</source>
        <translation>Speed:</translation>
    </message>
    <message>
        <source>效    验:</source>
        <translation>Parity:</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>tarnwick::PortStation</name>
    <message>
        <source>没有端口开始</source>
        <translation>No port started</translation>
    </message>
</context>
<context>
    <name>tarnwick::ResultsExporter</name>
    <message>
        <source>正在导出产线结果...</source>
        <translation>Exporting the station results...</translation>
    </message>
</context>
<context>
    <name>tarnwick::Session</name>
    <message>
        <source>&gt;串口%1已断开，等待重新连接...</source>
        <translation>&gt;Port %1 disconnected, waiting for it to return...</translation>
    </message>
    <message>
        <source>&gt;%1现在是另一个设备，不自动打开</source>
        <translation>&gt;%1 is now another device; not reopened</translation>
    </message>
    <message>
        <source>&gt;串口%1已重新连接</source>
        <translation>&gt;Port %1 reconnected</translation>
    </message>
</context>
<context>
    <name>tarnwick::StationRunner</name>
    <message>
        <source>导出结果</source>
        <translation>Export results</translation>
    </message>
    <message>
        <source>串口未打开，请先在“串口”设置中打开设备串口</source>
        <translation>Port not open, open the device port in &quot;Serial&quot; first</translation>
    </message>
    <message>
        <source>&gt;产线模式已开始:%1,配置 %2</source>
        <translation>&gt;Production line started: %1, profile %2</translation>
    </message>
    <message>
        <source>&gt;产线模式已停止</source>
        <translation>&gt;Production line stopped</translation>
    </message>
    <message>
        <source>&gt;产线模式:节点地址 %1 %2</source>
        <translation>&gt;Production line: node address %1 %2</translation>
    </message>
    <message>
        <source>产线结果已导出:%1 台</source>
        <translation>Results exported: %1 units</translation>
    </message>
    <message>
        <source>结果服务器已 %1 分钟不可用，%2 条结果暂存本机，恢复后自动上传</source>
        <translation>The results server has been unavailable for %1 minutes; %2 results are kept on this computer and will be sent when it is back</translation>
    </message>
</context>
<context>
    <name>tarnwick::StatusPanes</name>
    <message>
        <source>就绪</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>状态指示        </source>
        <translation>Status          </translation>
    </message>
</context>
<context>
    <name>tarnwick::TextToolBar</name>
    <message>
        <source>串口</source>
        <translation>Serial</translation>
    </message>
    <message>
        <source>打开串口配置页,选择串口、波特率和效验方式</source>
        <translation>Open the serial settings: port, speed and parity</translation>
    </message>
    <message>
        <source>调试</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>显示调试信息页</source>
        <translation>Show the log page</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>显示程序信息</source>
        <translation>Show program information</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>退出配置工具</source>
        <translation>Close the configuration tool</translation>
    </message>
    <message>
        <source>标准</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>显示收发的每条消息</source>
        <translation>Show every message sent and received</translation>
    </message>
    <message>
        <source>监视</source>
        <translation>Traffic</translation>
    </message>
</context>
<context>
    <name>tarnwick::TrafficDock</name>
    <message>
        <source>通信监视</source>
        <translation>Traffic monitor</translation>
    </message>
</context>
</TS>
