<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>TrafficMonitor</name>
    <message>
        <source>发</source>
        <translation>Out</translation>
    </message>
    <message>
        <source>收</source>
        <translation>In</translation>
    </message>
</context>
<context>
    <name>core</name>
    <message>
        <source>配置文件的 %1</source>
        <translation>Profile file: %1</translation>
    </message>
    <message>
        <source>配置的 %1</source>
        <translation>Settings: %1</translation>
    </message>
    <message>
        <source>逐台列表第 %1 行的 %2</source>
        <translation>Unit list line %1: %2</translation>
    </message>
    <message>
        <source>超出范围，允许 %1</source>
        <translation>out of range; allowed %1</translation>
    </message>
    <message>
        <source>只能是 true 或 false</source>
        <translation>must be true or false</translation>
    </message>
    <message>
        <source>不是 a.b.c.d 形式的地址</source>
        <translation>is not an address of the form a.b.c.d</translation>
    </message>
    <message>
        <source>缺失</source>
        <translation>is missing</translation>
    </message>
    <message>
        <source>终端没有 NB 部分</source>
        <translation>The terminal has no NB side</translation>
    </message>
    <message>
        <source>配置的 nb 部分不适用于此类终端</source>
        <translation>The settings&apos; nb section does not apply to this kind of terminal</translation>
    </message>
    <message>
        <source>逐台列表已用完：只有 %1 台</source>
        <translation>The unit list is used up: it holds only %1 units</translation>
    </message>
    <message>
        <source>逐台列表的列 %1 在配置中没有对应的部分</source>
        <translation>Unit list column %1 sets no section the profile holds</translation>
    </message>
    <message>
        <source>%1 写入 %2，读回 %3</source>
        <translation>%1 wrote %2, read back %3</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>配置文件的 %1 无法在页面上显示：%2</source>
        <translation>The profile&apos;s %1 cannot be shown on the page: %2</translation>
    </message>
    <message>
        <source>&lt;成功连接到设备....</source>
        <translation>&lt;Connected to the device....</translation>
    </message>
    <message>
        <source>温度报警</source>
        <translation>Temp alarm</translation>
    </message>
    <message>
        <source>湿度报警</source>
        <translation>Humidity alarm</translation>
    </message>
    <message>
        <source>测试数据</source>
        <translation>Test data</translation>
    </message>
    <message>
        <source>正常上报</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>烟雾报警</source>
        <translation>Smoke alarm</translation>
    </message>
    <message>
        <source>设备自检</source>
        <translation>Self-test</translation>
    </message>
    <message>
        <source>正常心跳</source>
        <translation>Heartbeat</translation>
    </message>
    <message>
        <source>文件夹不存在</source>
        <translation>The folder does not exist</translation>
    </message>
    <message>
        <source>路径中有一项不是文件夹</source>
        <translation>A part of the path is not a folder</translation>
    </message>
    <message>
        <source>没有写入该文件夹的权限</source>
        <translation>No permission to write to the folder</translation>
    </message>
    <message>
        <source>磁盘空间已满</source>
        <translation>The disk is full</translation>
    </message>
    <message>
        <source>文件超出系统允许的大小</source>
        <translation>The file is larger than the system allows</translation>
    </message>
    <message>
        <source>文件系统只读</source>
        <translation>The file system is read-only</translation>
    </message>
    <message>
        <source>目标是一个文件夹</source>
        <translation>The target is a folder</translation>
    </message>
    <message>
        <source>文件名太长</source>
        <translation>The file name is too long</translation>
    </message>
    <message>
        <source>磁盘读写出错</source>
        <translation>Disk read/write error</translation>
    </message>
    <message>
        <source>导出Excel失败：%1</source>
        <translation>Excel export failed: %1</translation>
    </message>
    <message>
        <source>找不到可用的临时文件名</source>
        <translation>No free temporary file name</translation>
    </message>
    <message>
        <source>没有临时文件</source>
        <translation>No temporary file</translation>
    </message>
    <message>
        <source>导出的文件不完整，磁盘空间可能不足</source>
        <translation>The exported file is incomplete; the disk may be full</translation>
    </message>
    <message>
        <source>程序缺少检查文件的组件(minizip)</source>
        <translation>The program lacks the file check component (minizip)</translation>
    </message>
    <message>
        <source>程序缺少写表格的组件(libxlsxwriter)</source>
        <translation>The program lacks the spreadsheet component (libxlsxwriter)</translation>
    </message>
    <message>
        <source>没有选择文件名</source>
        <translation>No file name chosen</translation>
    </message>
    <message>
        <source>内部错误</source>
        <translation>Internal error</translation>
    </message>
    <message>
        <source>列数超出一个工作表的上限</source>
        <translation>Too many columns for one sheet</translation>
    </message>
    <message>
        <source>记录数超出一个工作表的上限</source>
        <translation>Too many records for one sheet</translation>
    </message>
    <message>
        <source>导出Excel成功!</source>
        <translation>Excel export succeeded!</translation>
    </message>
    <message>
        <source>配置没有 lora 或 nb 部分</source>
        <translation>The profile has no lora or nb section</translation>
    </message>
    <message>
        <source>配置文件不是有效的 JSON</source>
        <translation>The profile is not valid JSON</translation>
    </message>
    <message>
        <source>配置文件不是有效的配置：最外层应为 JSON 对象</source>
        <translation>The file is not a valid profile: the top level must be a JSON object</translation>
    </message>
    <message>
        <source>配置文件没有 lora 或 nb 部分</source>
        <translation>The profile has no lora or nb section</translation>
    </message>
    <message>
        <source>写入失败</source>
        <translation>Write failed</translation>
    </message>
    <message>
        <source>逐台列表是空的</source>
        <translation>The unit list is empty</translation>
    </message>
    <message>
        <source>逐台列表没有任何终端的数据</source>
        <translation>The unit list holds no units</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>发送频率:</source>
        <translation>Frequency:</translation>
    </message>
    <message>
        <source>采集频率:</source>
        <translation>Sampling:</translation>
    </message>
    <message>
        <source>打开报警</source>
        <translation>Alarm on</translation>
    </message>
    <message>
        <source>呼吸时间:</source>
        <translation>Breathing:</translation>
    </message>
    <message>
        <source>发送功率:</source>
        <translation>Power:</translation>
    </message>
    <message>
        <source>传感命令:</source>
        <translation>Sensor cmd:</translation>
    </message>
    <message>
        <source>设备型号:</source>
        <translation>Model:</translation>
    </message>
    <message>
        <source>串口速率:</source>
        <translation>Baud rate:</translation>
    </message>
    <message>
        <source>串口效验:</source>
        <translation>Parity:</translation>
    </message>
    <message>
        <source>节点地址:</source>
        <translation>Node addr:</translation>
    </message>
    <message>
        <source>设备地址:</source>
        <translation>Device addr:</translation>
    </message>
    <message>
        <source>网络地址:</source>
        <translation>Network:</translation>
    </message>
    <message>
        <source>采集时间:</source>
        <translation>Sampling:</translation>
    </message>
    <message>
        <source>温度报警:</source>
        <translation>Temp alarm:</translation>
    </message>
    <message>
        <source>湿度报警:</source>
        <translation>Hum. alarm:</translation>
    </message>
    <message>
        <source>ip地址:</source>
        <translation>IP addr:</translation>
    </message>
    <message>
        <source>远程端口:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>周期(分钟):</source>
        <translation>Period(min):</translation>
    </message>
    <message>
        <source>供电时长:</source>
        <translation>Power-on:</translation>
    </message>
    <message>
        <source>角度偏差:</source>
        <translation>Deviation:</translation>
    </message>
    <message>
        <source>X轴报警:</source>
        <translation>X alarm:</translation>
    </message>
    <message>
        <source>Y轴报警:</source>
        <translation>Y alarm:</translation>
    </message>
    <message>
        <source>Z轴报警:</source>
        <translation>Z alarm:</translation>
    </message>
    <message>
        <source>超出范围</source>
        <translation>Out of range</translation>
    </message>
    <message>
        <source>不能为空</source>
        <translation>Must not be empty</translation>
    </message>
    <message>
        <source>不是有效的数字</source>
        <translation>Not a valid number</translation>
    </message>
    <message>
        <source>未选择有效的选项</source>
        <translation>No valid option selected</translation>
    </message>
    <message>
        <source>只能包含十六进制数字(0-9, A-F)和空格</source>
        <translation>Only hex digits (0-9, A-F) and spaces allowed</translation>
    </message>
    <message>
        <source>最多64字节(128个十六进制数字)</source>
        <translation>At most 64 bytes (128 hex digits)</translation>
    </message>
    <message>
        <source>温度</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>烟感</source>
        <translation>Smoke</translation>
    </message>
    <message>
        <source>倾角</source>
        <translation>Tilt</translation>
    </message>
    <message>
        <source>采集器</source>
        <translation>Collector</translation>
    </message>
    <message>
        <source>震动</source>
        <translation>Vibration</translation>
    </message>
    <message>
        <source>温度</source>
        <comment>toolbar</comment>
        <translation>Temp</translation>
    </message>
    <message>
        <source>烟感</source>
        <comment>toolbar</comment>
        <translation>Smoke</translation>
    </message>
    <message>
        <source>倾角</source>
        <comment>toolbar</comment>
        <translation>Tilt</translation>
    </message>
    <message>
        <source>采集器</source>
        <comment>toolbar</comment>
        <translation>Level</translation>
    </message>
    <message>
        <source>震动</source>
        <comment>toolbar</comment>
        <translation>Vibr.</translation>
    </message>
    <message>
        <source>连接温湿度传感器终端</source>
        <translation>Connect a temperature/humidity terminal</translation>
    </message>
    <message>
        <source>连接烟感传感器终端</source>
        <translation>Connect a smoke terminal</translation>
    </message>
    <message>
        <source>连接倾角传感器终端</source>
        <translation>Connect a tilt terminal</translation>
    </message>
    <message>
        <source>显示液位采集器配置页</source>
        <translation>Show the liquid-level collector page</translation>
    </message>
    <message>
        <source>显示震动传感器配置页</source>
        <translation>Show the vibration terminal page</translation>
    </message>
    <message>
        <source>找不到存放结果数据库的文件夹</source>
        <translation>No folder found for the results database</translation>
    </message>
    <message>
        <source>无法创建结果数据库文件夹</source>
        <translation>Cannot create the results database folder</translation>
    </message>
    <message>
        <source>无法打开结果数据库</source>
        <translation>Cannot open the results database</translation>
    </message>
    <message>
        <source>结果数据库来自较新版本的程序，请升级本程序</source>
        <translation>The results database comes from a newer version; please update this program</translation>
    </message>
    <message>
        <source>该文件不是结果数据库</source>
        <translation>The file is not a results database</translation>
    </message>
    <message>
        <source>无法连接结果服务器</source>
        <translation>Cannot connect to the results server</translation>
    </message>
    <message>
        <source>结果服务器的连接串不能含密码，请把密码写入 ~/.pgpass（或 PGPASSFILE 指定的文件）</source>
        <translation>The results server&apos;s connection string must not hold a password; put the password into ~/.pgpass (or the file PGPASSFILE names)</translation>
    </message>
    <message>
        <source>结果服务器尚未初始化，请以数据库所有者运行 tarnwick-cli results init-server</source>
        <translation>The results server is not initialised; run tarnwick-cli results init-server as the database owner</translation>
    </message>
    <message>
        <source>结果服务器来自较新版本的程序，请升级本程序</source>
        <translation>The results server was set up by a newer version of this program; please upgrade</translation>
    </message>
    <message>
        <source>无法初始化结果服务器</source>
        <translation>Cannot initialise the results server</translation>
    </message>
    <message>
        <source>上传结果到服务器失败</source>
        <translation>Sending results to the server failed</translation>
    </message>
    <message>
        <source>读取结果服务器失败</source>
        <translation>Reading the results server failed</translation>
    </message>
    <message>
        <source>服务器: %1，%2 条待上传</source>
        <translation>Server: %1, %2 waiting to be sent</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>connected</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>not connected</translation>
    </message>
    <message>
        <source>已连接结果服务器 %1</source>
        <translation>Connected to the results server %1</translation>
    </message>
    <message>
        <source>结果服务器不可用（%1：%2），结果暂存本机，稍后上传</source>
        <translation>The results server is unavailable (%1: %2); results are kept on this station and sent later</translation>
    </message>
    <message>
        <source>暂存的结果已全部上传到服务器</source>
        <translation>All waiting results have been sent to the server</translation>
    </message>
    <message>
        <source>地址冲突：%1 节点地址 %2 已由另一工位分配给合格的终端（本件编号 %3）</source>
        <translation>Address conflict: %1 node address %2 was given to a passed unit by another station (this unit&apos;s id %3)</translation>
    </message>
    <message>
        <source>结果数据库未打开</source>
        <translation>The results database is not open</translation>
    </message>
    <message>
        <source>保存本件结果失败</source>
        <translation>Could not save this unit&apos;s result</translation>
    </message>
    <message>
        <source>读取产线结果失败</source>
        <translation>Could not read the production results</translation>
    </message>
    <message>
        <source>已停止</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>等待终端</source>
        <translation>Waiting for a unit</translation>
    </message>
    <message>
        <source>写入配置</source>
        <translation>Writing</translation>
    </message>
    <message>
        <source>读回核对</source>
        <translation>Verifying</translation>
    </message>
    <message>
        <source>请取下终端</source>
        <translation>Remove the unit</translation>
    </message>
    <message>
        <source>合格</source>
        <translation>PASS</translation>
    </message>
    <message>
        <source>不合格</source>
        <translation>FAIL</translation>
    </message>
    <message>
        <source>写入配置无应答</source>
        <translation>No answer to the write</translation>
    </message>
    <message>
        <source>读回配置无应答</source>
        <translation>No answer to the read-back</translation>
    </message>
    <message>
        <source>命令未能发出</source>
        <translation>The command could not be sent</translation>
    </message>
    <message>
        <source>串口已断开</source>
        <translation>Port disconnected</translation>
    </message>
    <message>
        <source>串口已断开，产线模式已停止</source>
        <translation>Port disconnected; production mode stopped</translation>
    </message>
    <message>
        <source>逐台列表已用完，产线模式已停止</source>
        <translation>Unit list used up; production mode stopped</translation>
    </message>
    <message>
        <source>节点地址 %1 已分配给一台合格的终端，产线模式已停止</source>
        <translation>Node address %1 is already held by a passed unit; production mode stopped</translation>
    </message>
    <message>
        <source>节点地址 %1 已分配给一台合格的终端</source>
        <translation>Node address %1 is already held by a passed unit</translation>
    </message>
    <message>
        <source>逐台列表的每一行都已用过</source>
        <translation>Every row of the unit list has been used</translation>
    </message>
    <message>
        <source>配置中没有可写入的部分</source>
        <translation>The profile has nothing to write</translation>
    </message>
    <message>
        <source>打开文件的路径不正确,或不能为空！</source>
        <translation>The file path is wrong or empty!</translation>
    </message>
    <message>
        <source>升级成功，等待从新启动</source>
        <translation>Upgrade succeeded, waiting for restart</translation>
    </message>
    <message>
        <source>校验错误,升级失败!</source>
        <translation>Checksum error, upgrade failed!</translation>
    </message>
    <message>
        <source>停止下载程序成功！</source>
        <translation>Download stopped!</translation>
    </message>
    <message>
        <source>串口没有打开，请先在串口配置页打开串口！</source>
        <translation>The port is not open; open it on the serial port page first!</translation>
    </message>
    <message>
        <source>%1，允许范围 %2</source>
        <translation>%1; allowed %2</translation>
    </message>
    <message>
        <source>第%1段</source>
        <translation>Field %1: </translation>
    </message>
    <message>
        <source>&lt;当前设备版本号:%1</source>
        <translation>&lt;Device version:%1</translation>
    </message>
    <message>
        <source>日志文件写入失败</source>
        <translation>Journal file write failed</translation>
    </message>
    <message>
        <source>日志文件夹无法创建</source>
        <translation>Journal folder cannot be created</translation>
    </message>
    <message>
        <source>日志文件无法打开</source>
        <translation>Journal file cannot be opened</translation>
    </message>
    <message>
        <source>串口编号文件有无法识别的行，已跳过</source>
        <translation>Port number file has unreadable lines; skipped</translation>
    </message>
    <message>
        <source>串口编号文件无法读取</source>
        <translation>Port number file cannot be read</translation>
    </message>
    <message>
        <source>串口编号文件无法写入</source>
        <translation>Port number file cannot be written</translation>
    </message>
    <message>
        <source>配置文件的 %1 缺失</source>
        <translation>Profile file: %1 is missing</translation>
    </message>
    <message>
        <source>配置文件缺少 %1，已取页面默认值：%2</source>
        <translation>Profile file lacks %1; the page default is used: %2</translation>
    </message>
    <message>
        <source>配置文件的 %1 类型不对，应为%2</source>
        <translation>Profile file: %1 has the wrong type, expected %2</translation>
    </message>
    <message>
        <source>配置文件的 %1 是未知的键</source>
        <translation>Profile file: %1 is an unknown key</translation>
    </message>
    <message>
        <source>配置文件的 kind 未知：%1</source>
        <translation>Profile file: unknown kind: %1</translation>
    </message>
    <message>
        <source>配置文件的 kind 是 %1，这里需要 %2</source>
        <translation>Profile file: kind is %1, %2 is needed here</translation>
    </message>
    <message>
        <source>配置文件的 format_version 不受支持：%1（支持 %2）</source>
        <translation>Profile file: format_version %1 is not supported (supported: %2)</translation>
    </message>
    <message>
        <source>保存配置文件失败：%1</source>
        <translation>Saving the profile failed: %1</translation>
    </message>
    <message>
        <source>无法读取配置文件 %1</source>
        <translation>Cannot read the profile file %1</translation>
    </message>
    <message>
        <source>文字</source>
        <translation>a text</translation>
    </message>
    <message>
        <source>true 或 false</source>
        <translation>true or false</translation>
    </message>
    <message>
        <source>整数</source>
        <translation>an integer</translation>
    </message>
    <message>
        <source>JSON 对象</source>
        <translation>a JSON object</translation>
    </message>
    <message>
        <source>保存本件结果失败：%1</source>
        <translation>Saving this unit&apos;s result failed: %1</translation>
    </message>
    <message>
        <source>版本不符：应为 %1，实为 %2</source>
        <translation>Version mismatch: expected %1, got %2</translation>
    </message>
    <message>
        <source>打开文件失败: %1
%2</source>
        <translation>Cannot open the file: %1
%2</translation>
    </message>
    <message>
        <source>读取文件失败: %1
文件在升级过程中被改动(开始时为 %2 字节), 升级已停止</source>
        <translation>Cannot read the file: %1
The file changed during the upgrade (it had %2 bytes at the start); upgrade stopped</translation>
    </message>
    <message>
        <source>读取文件失败: %1
%2</source>
        <translation>Cannot read the file: %1
%2</translation>
    </message>
    <message>
        <source>文件是空的(0 字节)，不能用于升级: %1</source>
        <translation>The file is empty (0 bytes) and cannot be used for an upgrade: %1</translation>
    </message>
    <message>
        <source>文件太大(%1 字节)，升级文件最大 16 MB: %2</source>
        <translation>The file is too large (%1 bytes); an upgrade file is at most 16 MB: %2</translation>
    </message>
    <message>
        <source>第%1块</source>
        <translation>block %1</translation>
    </message>
    <message>
        <source>结束包</source>
        <translation>the end packet</translation>
    </message>
    <message>
        <source>终端没有确认新程序(结果字节为 0x%1)。
请重启终端并查看其版本号；若仍是旧版本，让终端重新进入升级模式后再升级。</source>
        <translation>The terminal did not confirm the new program (result byte 0x%1).
Restart the terminal and check its version; if it is still the old one, put the terminal into upgrade mode again and upgrade again.</translation>
    </message>
    <message>
        <source>终端没有确认新程序(回复中没有结果字节)。
请重启终端并查看其版本号；若仍是旧版本，让终端重新进入升级模式后再升级。</source>
        <translation>The terminal did not confirm the new program (no result byte in the reply).
Restart the terminal and check its version; if it is still the old one, put the terminal into upgrade mode again and upgrade again.</translation>
    </message>
    <message>
        <source>%1发出后 %2 秒内没有回复，升级已停止。
请让终端重新进入升级模式，再按&quot;APP升级&quot;从头开始。</source>
        <translation>No reply within %2 s after %1; upgrade stopped.
Put the terminal into upgrade mode again, then press &quot;APP upgrade&quot; to start over.</translation>
    </message>
    <message>
        <source>串口已断开，升级在%1中止(终端已确认 %2 块，共 %3 块)。
请重新打开串口，让终端重新进入升级模式，再按&quot;APP升级&quot;从头开始。</source>
        <translation>Port disconnected; the upgrade stopped at %1 (terminal confirmed %2 of %3 blocks).
Open the port again, put the terminal into upgrade mode again, then press &quot;APP upgrade&quot; to start over.</translation>
    </message>
    <message>
        <source>上次升级在%1中断，终端可能还停在升级中途，不会接受从第1块重新开始的升级。
请先让终端重新进入升级模式(烟感页&quot;NB FOTA&quot;)，再按&quot;APP升级&quot;。</source>
        <translation>The last upgrade broke off at %1; the terminal may still be mid-upgrade and will not accept a restart from block 1.
First put the terminal into upgrade mode again (Smoke page &quot;NB FOTA&quot;), then press &quot;APP upgrade&quot;.</translation>
    </message>
    <message>
        <source>&gt;升级: 结束包发出前收到%1，已忽略</source>
        <translation>&gt;Upgrade: %1 came before the end packet was sent; ignored</translation>
    </message>
    <message>
        <source>终端的结束回复(06)</source>
        <translation>the terminal&apos;s end reply (06)</translation>
    </message>
    <message>
        <source>未知类型%1</source>
        <translation>unknown type %1</translation>
    </message>
    <message>
        <source>心跳上报</source>
        <translation>heartbeat report</translation>
    </message>
    <message>
        <source>倾斜上报</source>
        <translation>tilt report</translation>
    </message>
    <message>
        <source>液位上报</source>
        <translation>level report</translation>
    </message>
    <message>
        <source>角度上报</source>
        <translation>angle report</translation>
    </message>
    <message>
        <source>烟雾报警上报</source>
        <translation>smoke alarm report</translation>
    </message>
    <message>
        <source>自检上报</source>
        <translation>self-test report</translation>
    </message>
    <message>
        <source>温度报警上报</source>
        <translation>temperature alarm report</translation>
    </message>
    <message>
        <source>湿度报警上报</source>
        <translation>humidity alarm report</translation>
    </message>
    <message>
        <source>写参数</source>
        <translation>write parameters</translation>
    </message>
    <message>
        <source>写配置</source>
        <translation>write config</translation>
    </message>
    <message>
        <source>读参数</source>
        <translation>read parameters</translation>
    </message>
    <message>
        <source>读配置</source>
        <translation>read config</translation>
    </message>
    <message>
        <source>读版本</source>
        <translation>read version</translation>
    </message>
    <message>
        <source>重启</source>
        <translation>reboot</translation>
    </message>
    <message>
        <source>复位</source>
        <translation>reset</translation>
    </message>
    <message>
        <source>进入升级</source>
        <translation>enter upgrade</translation>
    </message>
    <message>
        <source>功率测试</source>
        <translation>power test</translation>
    </message>
    <message>
        <source>灵敏度测试</source>
        <translation>sensitivity test</translation>
    </message>
    <message>
        <source>温度测试</source>
        <translation>temperature test</translation>
    </message>
    <message>
        <source>NB写配置</source>
        <translation>NB write config</translation>
    </message>
    <message>
        <source>NB读配置</source>
        <translation>NB read config</translation>
    </message>
    <message>
        <source>NB读版本</source>
        <translation>NB read version</translation>
    </message>
    <message>
        <source>NB重启</source>
        <translation>NB reboot</translation>
    </message>
    <message>
        <source>NB复位</source>
        <translation>NB reset</translation>
    </message>
    <message>
        <source>NB固件升级</source>
        <translation>NB firmware upgrade</translation>
    </message>
    <message>
        <source>NB进入升级</source>
        <translation>NB enter upgrade</translation>
    </message>
    <message>
        <source>NB信号强度</source>
        <translation>NB signal strength</translation>
    </message>
    <message>
        <source>代码%1</source>
        <translation>code %1</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>校验正确</source>
        <translation>checksum OK</translation>
    </message>
    <message>
        <source>校验错误</source>
        <translation>checksum error</translation>
    </message>
    <message>
        <source>不完整的帧（%1字节）</source>
        <translation>incomplete frame (%1 bytes)</translation>
    </message>
    <message>
        <source>%1字节</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>长度不符（%1字节）</source>
        <translation>wrong length (%1 bytes)</translation>
    </message>
    <message>
        <source>累加和%1</source>
        <translation>sum %1</translation>
    </message>
    <message>
        <source>大小%1字节</source>
        <translation>size %1 bytes</translation>
    </message>
    <message>
        <source>应答</source>
        <translation> reply</translation>
    </message>
    <message>
        <source>版本&quot;%1&quot;</source>
        <translation>version &quot;%1&quot;</translation>
    </message>
    <message>
        <source>长度字节%1与实际%2字节不符</source>
        <translation>length byte %1 does not match the actual %2 bytes</translation>
    </message>
    <message>
        <source>空消息</source>
        <translation>empty message</translation>
    </message>
    <message>
        <source>报警确认，地址 %1</source>
        <translation>alarm acknowledgement, address %1</translation>
    </message>
    <message>
        <source>另有%1字节</source>
        <translation>%1 more bytes</translation>
    </message>
    <message>
        <source>无法识别（%1字节）</source>
        <translation>unrecognized (%1 bytes)</translation>
    </message>
    <message>
        <source>串口升级包不完整（%1字节）</source>
        <translation>serial upgrade packet incomplete (%1 bytes)</translation>
    </message>
    <message>
        <source>串口升级应答不完整（%1字节）</source>
        <translation>serial upgrade reply incomplete (%1 bytes)</translation>
    </message>
    <message>
        <source>结果%1（通过）</source>
        <translation>result %1 (passed)</translation>
    </message>
    <message>
        <source>结果%1（未通过）</source>
        <translation>result %1 (not passed)</translation>
    </message>
    <message>
        <source>串口升级 第%1块应答</source>
        <translation>serial upgrade block %1 reply</translation>
    </message>
    <message>
        <source>串口升级 块应答</source>
        <translation>serial upgrade block reply</translation>
    </message>
    <message>
        <source>串口升级 结束应答</source>
        <translation>serial upgrade end reply</translation>
    </message>
    <message>
        <source>串口升级应答</source>
        <translation>serial upgrade reply</translation>
    </message>
    <message>
        <source>串口升级 第%1块</source>
        <translation>serial upgrade block %1</translation>
    </message>
    <message>
        <source>串口升级 结束包</source>
        <translation>serial upgrade end packet</translation>
    </message>
    <message>
        <source>串口升级包</source>
        <translation>serial upgrade packet</translation>
    </message>
    <message>
        <source>长度%1字节</source>
        <translation>length %1 bytes</translation>
    </message>
    <message>
        <source>NB升级应答不完整（%1字节）</source>
        <translation>NB upgrade reply incomplete (%1 bytes)</translation>
    </message>
    <message>
        <source>NB升级应答 &quot;%1&quot;（种类%2）</source>
        <translation>NB upgrade reply &quot;%1&quot; (kind %2)</translation>
    </message>
    <message>
        <source>第%1块已收</source>
        <translation>block %1 received</translation>
    </message>
    <message>
        <source>升级成功</source>
        <translation>upgrade succeeded</translation>
    </message>
    <message>
        <source>校验失败</source>
        <translation>checksum failed</translation>
    </message>
    <message>
        <source>NB升级包不完整（%1字节）</source>
        <translation>NB upgrade packet incomplete (%1 bytes)</translation>
    </message>
    <message>
        <source>NB升级 结束包</source>
        <translation>NB upgrade end packet</translation>
    </message>
    <message>
        <source>不完整</source>
        <translation>incomplete</translation>
    </message>
    <message>
        <source>NB升级 第%1块</source>
        <translation>NB upgrade block %1</translation>
    </message>
    <message>
        <source>逐台列表第 %1 行含有引号，请去掉引号</source>
        <translation>Unit list line %1 contains quotes; please remove them</translation>
    </message>
    <message>
        <source>逐台列表的列 %1 不是已知的键</source>
        <translation>Unit list column %1 is not a known key</translation>
    </message>
    <message>
        <source>逐台列表的列 %1 重复</source>
        <translation>Unit list column %1 is repeated</translation>
    </message>
    <message>
        <source>逐台列表第 %1 行有 %2 个值，应为 %3 个</source>
        <translation>Unit list line %1 has %2 values, expected %3</translation>
    </message>
    <message>
        <source>逐台列表第 %1 行缺少 %2，沿用配置中的值</source>
        <translation>Unit list line %1 lacks %2; the profile&apos;s values are kept</translation>
    </message>
    <message>
        <source>无法读取逐台列表 %1</source>
        <translation>Cannot read the unit list %1</translation>
    </message>
    <message>
        <source>&gt;设置%1的值&quot;%2&quot;无效,使用默认值%3(允许%4~%5毫秒)</source>
        <translation>&gt;Setting %1 value &quot;%2&quot; is invalid, using the default %3 (allowed %4~%5 ms)</translation>
    </message>
    <message>
        <source>&gt;设置%1的值&quot;%2&quot;无效,使用默认值%3(允许%4~%5)</source>
        <translation>&gt;Setting %1 value &quot;%2&quot; is invalid, using default %3 (allowed %4~%5)</translation>
    </message>
    <message>
        <source>&gt;设置%1的值&quot;%2&quot;无效,使用默认值%3(允许true或false)</source>
        <translation>&gt;Setting %1 value &quot;%2&quot; is invalid, using the default %3 (allowed true or false)</translation>
    </message>
    <message>
        <source>&gt;设置%1的值&quot;%2&quot;无效,使用默认值%3</source>
        <translation>&gt;Setting %1 value &quot;%2&quot; is invalid, using the default %3</translation>
    </message>
    <message>
        <source>&gt;设置%1的值无效,使用默认值</source>
        <translation>&gt;Setting %1 value is invalid, using the default</translation>
    </message>
    <message>
        <source>&gt;设置文件%1不是普通文件,已忽略,使用默认设置!</source>
        <translation>&gt;Settings file %1 is not a regular file; ignored, using the defaults!</translation>
    </message>
    <message>
        <source>目标是%1，不是普通文件，未覆盖</source>
        <translation>the target is a %1, not a regular file; it was left as it is</translation>
    </message>
    <message>
        <source>配置文件的 %1 出现了两次</source>
        <translation>The profile names %1 twice</translation>
    </message>
    <message>
        <source>&gt;设置文件%1超过%2 MB,已忽略,使用默认设置!</source>
        <translation>&gt;Settings file %1 is larger than %2 MB; ignored, using the defaults!</translation>
    </message>
    <message>
        <source>普通文件</source>
        <translation>regular file</translation>
    </message>
    <message>
        <source>文件夹</source>
        <translation>folder</translation>
    </message>
    <message>
        <source>命名管道(FIFO)</source>
        <translation>named pipe (FIFO)</translation>
    </message>
    <message>
        <source>字符设备</source>
        <translation>character device</translation>
    </message>
    <message>
        <source>块设备</source>
        <translation>block device</translation>
    </message>
    <message>
        <source>套接字</source>
        <translation>socket</translation>
    </message>
    <message>
        <source>特殊文件</source>
        <translation>special file</translation>
    </message>
    <message>
        <source>：这不是普通文件，而是%1</source>
        <translation>: it is not a regular file but a %1</translation>
    </message>
    <message>
        <source>：文件超过 %1 MB 的上限</source>
        <translation>: the file is larger than the limit of %1 MB</translation>
    </message>
    <message>
        <source>：文件超过 %1 字节的上限</source>
        <translation>: the file is larger than the limit of %1 bytes</translation>
    </message>
    <message>
        <source>%1 上是%2</source>
        <translation>%1 has a %2 on it</translation>
    </message>
    <message>
        <source>%1 上没有终端应答(每一种终端的版本都已询问)</source>
        <translation>No terminal answered on %1 (every kind was asked for its version)</translation>
    </message>
    <message>
        <source>温湿度终端</source>
        <translation>temperature/humidity terminal</translation>
    </message>
    <message>
        <source>烟感终端</source>
        <translation>smoke terminal</translation>
    </message>
    <message>
        <source>倾角终端</source>
        <translation>tilt terminal</translation>
    </message>
    <message>
        <source>液位采集器</source>
        <translation>liquid-level collector</translation>
    </message>
    <message>
        <source>震动终端</source>
        <translation>vibration terminal</translation>
    </message>
    <message>
        <source>结果服务器拒收这台终端的结果</source>
        <translation>The results server refused this terminal&apos;s result</translation>
    </message>
    <message>
        <source>结果服务器未能分配节点地址</source>
        <translation>The results server could not give a node address</translation>
    </message>
    <message>
        <source>结果服务器拒收了一台终端的结果（编号 %1：%2），它保留在本机文件中，其后的结果照常上传</source>
        <translation>The results server refused a terminal&apos;s result (id %1: %2); it stays in the local file and the results after it are sent as usual</translation>
    </message>
    <message>
        <source>结果服务器未能分配节点地址（%1），本工位按自己的计数继续</source>
        <translation>The results server could not give a node address (%1); this station counts on by itself</translation>
    </message>
</context>
<context>
    <name>tarnwick::AnglePage</name>
    <message>
        <source>读取版本:</source>
        <translation>Version:</translation>
    </message>
</context>
<context>
    <name>tarnwick::FirmwareDialog</name>
    <message>
        <source>nb无线采集器升级</source>
        <translation>NB collector upgrade</translation>
    </message>
</context>
<context>
    <name>tarnwick::HumidityPage</name>
    <message>
        <source>加1</source>
        <translation>+1</translation>
    </message>
    <message>
        <source>读取版本:</source>
        <translation>Version:</translation>
    </message>
</context>
<context>
    <name>tarnwick::LevelLoraArea</name>
    <message>
        <source>LORA参数配置区:</source>
        <translation>LoRa settings:</translation>
    </message>
</context>
<context>
    <name>tarnwick::LevelNbArea</name>
    <message>
        <source>NB参数配置区:</source>
        <translation>NB settings:</translation>
    </message>
</context>
<context>
    <name>tarnwick::MessageArea</name>
    <message>
        <source>
(单击查看调试日志)</source>
        <translation>
(click to see the debug log)</translation>
    </message>
</context>
<context>
    <name>tarnwick::MultiPortWindow</name>
    <message>
        <source>选择配置文件</source>
        <translation>Choose a profile</translation>
    </message>
    <message>
        <source>选择逐台列表</source>
        <translation>Choose a unit list</translation>
    </message>
    <message>
        <source>配置文件 (*.json)</source>
        <translation>Profiles (*.json)</translation>
    </message>
    <message>
        <source>逐台列表 (*.csv)</source>
        <translation>Unit lists (*.csv)</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Ports</translation>
    </message>
    <message>
        <source>选择…</source>
        <translation>Choose…</translation>
    </message>
    <message>
        <source>配置文件</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>不用列表时按节点地址计数</source>
        <translation>Without a list, node addresses count up</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>逐台列表</source>
        <translation>Unit list</translation>
    </message>
    <message>
        <source>加1</source>
        <translation>+1</translation>
    </message>
    <message>
        <source>首台节点地址</source>
        <translation>First node address</translation>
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
        <source>多口产线</source>
        <translation>Multi-port station</translation>
    </message>
    <message>
        <source>合格 %1    不合格 %2    %3 台/小时</source>
        <translation>Pass %1    fail %2    %3 units/hour</translation>
    </message>
</context>
<context>
    <name>tarnwick::Page</name>
    <message>
        <source>角度偏差:</source>
        <translation>Deviation:</translation>
    </message>
    <message>
        <source>读版本</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>采集时间:</source>
        <translation>Sampling:</translation>
    </message>
    <message>
        <source>温度报警:</source>
        <translation>Temp alarm:</translation>
    </message>
    <message>
        <source>湿度报警:</source>
        <translation>Hum. alarm:</translation>
    </message>
    <message>
        <source>重启设备</source>
        <translation>Reboot</translation>
    </message>
    <message>
        <source>进入升级</source>
        <translation>Upgrade mode</translation>
    </message>
    <message>
        <source>测试功率</source>
        <translation>Test power</translation>
    </message>
    <message>
        <source>测试温度</source>
        <translation>Test temp</translation>
    </message>
    <message>
        <source>设备地址:</source>
        <translation>Device addr:</translation>
    </message>
    <message>
        <source>周期(分钟):</source>
        <translation>Period(min):</translation>
    </message>
    <message>
        <source>设备型号:</source>
        <translation>Model:</translation>
    </message>
    <message>
        <source>供电时长:</source>
        <translation>Power-on:</translation>
    </message>
    <message>
        <source>串口速率:</source>
        <translation>Baud rate:</translation>
    </message>
    <message>
        <source>串口效验:</source>
        <translation>Parity:</translation>
    </message>
    <message>
        <source>传感命令:</source>
        <translation>Sensor cmd:</translation>
    </message>
    <message>
        <source>固件版本:</source>
        <translation>Firmware:</translation>
    </message>
    <message>
        <source>写配置</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>读配置</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>复位设备</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>进升级</source>
        <translation>Upgrade</translation>
    </message>
    <message>
        <source>ip地址:</source>
        <translation>IP addr:</translation>
    </message>
    <message>
        <source>远程端口:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>发送频率:</source>
        <translation>Frequency:</translation>
    </message>
    <message>
        <source>呼吸时间:</source>
        <translation>Breathing:</translation>
    </message>
    <message>
        <source>节点地址:</source>
        <translation>Node addr:</translation>
    </message>
    <message>
        <source>网络地址:</source>
        <translation>Network:</translation>
    </message>
    <message>
        <source>发送功率:</source>
        <translation>Power:</translation>
    </message>
    <message>
        <source>采集频率:</source>
        <translation>Sampling:</translation>
    </message>
    <message>
        <source>读rf版本</source>
        <translation>RF version</translation>
    </message>
    <message>
        <source>读nb版本</source>
        <translation>NB version</translation>
    </message>
    <message>
        <source>读nb场强</source>
        <translation>NB signal</translation>
    </message>
    <message>
        <source>X轴报警:</source>
        <translation>X alarm:</translation>
    </message>
    <message>
        <source>Y轴报警:</source>
        <translation>Y alarm:</translation>
    </message>
    <message>
        <source>Z轴报警:</source>
        <translation>Z alarm:</translation>
    </message>
    <message>
        <source>版本号:</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>写参数</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>读参数</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>复位</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>测灵敏度</source>
        <translation>Sensitivity</translation>
    </message>
</context>
<context>
    <name>tarnwick::PortChoice</name>
    <message>
        <source>请输入端口</source>
        <translation>Enter the ports</translation>
    </message>
    <message>
        <source>无法识别的端口:%1</source>
        <translation>Not a port: %1</translation>
    </message>
    <message>
        <source>端口不能超过 %1 个</source>
        <translation>At most %1 ports</translation>
    </message>
    <message>
        <source>端口重复:%1</source>
        <translation>Port given twice: %1</translation>
    </message>
</context>
<context>
    <name>tarnwick::PortTile</name>
    <message>
        <source>合格 %1    不合格 %2</source>
        <translation>Pass %1    fail %2</translation>
    </message>
    <message>
        <source>节点地址 %1</source>
        <translation>Node address %1</translation>
    </message>
</context>
<context>
    <name>tarnwick::ProfileActions</name>
    <message>
        <source>保存配置</source>
        <translation>Save profile</translation>
    </message>
    <message>
        <source>载入配置</source>
        <translation>Load profile</translation>
    </message>
    <message>
        <source>产线模式</source>
        <translation>Production mode</translation>
    </message>
    <message>
        <source>保存配置成功!</source>
        <translation>Profile saved!</translation>
    </message>
    <message>
        <source>载入配置成功!</source>
        <translation>Profile loaded!</translation>
    </message>
    <message>
        <source>配置文件 (*.json)</source>
        <translation>Profiles (*.json)</translation>
    </message>
</context>
<context>
    <name>tarnwick::RecordExporter</name>
    <message>
        <source>正在导出Excel...</source>
        <translation>Exporting to Excel...</translation>
    </message>
</context>
<context>
    <name>tarnwick::RecordList</name>
    <message>
        <source>清除记录</source>
        <translation>Clear records</translation>
    </message>
    <message>
        <source>&gt;记录列表只保留最新的%1条,更早的记录已移出列表(日志文件中仍有)</source>
        <translation>&gt;The record list keeps only the newest %1 rows; older rows have left it (the journal still has them)</translation>
    </message>
    <message>
        <source>设备地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>上传时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>电池电量</source>
        <translation>Battery</translation>
    </message>
    <message>
        <source>温度</source>
        <translation>Temp</translation>
    </message>
    <message>
        <source>湿度</source>
        <translation>Humidity</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>倾斜度</source>
        <translation>Tilt</translation>
    </message>
    <message>
        <source>压力/液位值</source>
        <translation>Pressure/level</translation>
    </message>
</context>
<context>
    <name>tarnwick::SmokePage</name>
    <message>
        <source>Lora配置区域:</source>
        <translation>LoRa settings:</translation>
    </message>
    <message>
        <source>NB配置区域:</source>
        <translation>NB settings:</translation>
    </message>
    <message>
        <source>版本/场强:</source>
        <translation>Version/signal:</translation>
    </message>
</context>
<context>
    <name>tarnwick::StationPanel</name>
    <message>
        <source>选择配置文件</source>
        <translation>Choose a profile</translation>
    </message>
    <message>
        <source>选择逐台列表</source>
        <translation>Choose a unit list</translation>
    </message>
    <message>
        <source>配置文件 (*.json)</source>
        <translation>Profiles (*.json)</translation>
    </message>
    <message>
        <source>逐台列表 (*.csv)</source>
        <translation>Unit lists (*.csv)</translation>
    </message>
    <message>
        <source>选择…</source>
        <translation>Choose…</translation>
    </message>
    <message>
        <source>配置文件</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>不用列表时按节点地址计数</source>
        <translation>Without a list, node addresses count up</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>逐台列表</source>
        <translation>Unit list</translation>
    </message>
    <message>
        <source>加1</source>
        <translation>+1</translation>
    </message>
    <message>
        <source>首台节点地址</source>
        <translation>First node address</translation>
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
        <source>导出结果</source>
        <translation>Export results</translation>
    </message>
    <message>
        <source>逐台列表共 %1 台</source>
        <translation>Unit list: %1 units</translation>
    </message>
    <message>
        <source>节点地址 %1    版本 %2</source>
        <translation>Node address %1    version %2</translation>
    </message>
    <message>
        <source>写入前地址 %1</source>
        <translation>Address before writing %1</translation>
    </message>
    <message>
        <source>合格 %1    不合格 %2    %3 台/小时</source>
        <translation>Pass %1    fail %2    %3 units/hour</translation>
    </message>
    <message>
        <source>产线模式</source>
        <translation>Production mode</translation>
    </message>
    <message>
        <source>检测中</source>
        <translation>Testing</translation>
    </message>
    <message>
        <source>导出今天的结果</source>
        <translation>Export today&apos;s results</translation>
    </message>
    <message>
        <source>导出全部结果</source>
        <translation>Export all results</translation>
    </message>
    <message>
        <source>允许重复使用已分配的地址</source>
        <translation>Allow addresses already given</translation>
    </message>
    <message>
        <source>导出今天的结果（全部工位）</source>
        <translation>Export today&apos;s results (all stations)</translation>
    </message>
    <message>
        <source>导出全部结果（全部工位）</source>
        <translation>Export all results (all stations)</translation>
    </message>
</context>
<context>
    <name>tarnwick::StationRequest</name>
    <message>
        <source>请先选择配置文件</source>
        <translation>Choose a profile first</translation>
    </message>
    <message>
        <source>首台节点地址须为整数</source>
        <translation>The first node address must be a whole number</translation>
    </message>
    <message>
        <source>无法读取逐台列表</source>
        <translation>Cannot read the unit list</translation>
    </message>
</context>
<context>
    <name>tarnwick::TrafficModel</name>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>方向</source>
        <translation>Dir</translation>
    </message>
    <message>
        <source>字节</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>含义</source>
        <translation>Meaning</translation>
    </message>
</context>
<context>
    <name>tarnwick::TrafficMonitor</name>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>上报</source>
        <translation>Reports</translation>
    </message>
    <message>
        <source>应答</source>
        <translation>Replies</translation>
    </message>
    <message>
        <source>升级</source>
        <translation>Upgrade</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Errors</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Resume</translation>
    </message>
</context>
<context>
    <name>tarnwick::UpgradeForm</name>
    <message>
        <source>块 %1/%2</source>
        <translation>Block %1/%2</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>APP升级</source>
        <translation>APP upgrade</translation>
    </message>
    <message>
        <source>STOP升级</source>
        <translation>STOP upgrade</translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>文件信息</source>
        <translation>File information</translation>
    </message>
    <message>
        <source>文件名称:</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>文件大小:</source>
        <translation>File size:</translation>
    </message>
    <message>
        <source>烧录控制</source>
        <translation>Programming</translation>
    </message>
    <message>
        <source>烧写进度</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>烧录进度:</source>
        <translation>Progress:</translation>
    </message>
</context>
<context>
    <name>tarnwick::VibrationPage</name>
    <message>
        <source>配置区域:</source>
        <translation>Settings:</translation>
    </message>
    <message>
        <source>打开报警</source>
        <translation>Alarm on</translation>
    </message>
    <message>
        <source>关闭报警</source>
        <translation>Alarm off</translation>
    </message>
</context>
</TS>
