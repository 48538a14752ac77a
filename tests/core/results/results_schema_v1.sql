-- A results file as the first schema wrote it: the kinds listed in a CHECK, two units.
CREATE TABLE units ( id INTEGER PRIMARY KEY, time_ms INTEGER NOT NULL, utc_offset_min INTEGER NOT NULL, time TEXT NOT NULL, station TEXT NOT NULL, kind TEXT NOT NULL CHECK (kind IN ('th', 'smoke', 'angle', 'level', 'vibration')), node_address TEXT NOT NULL, firmware_version TEXT NOT NULL, profile_name TEXT NOT NULL, profile_hash TEXT NOT NULL, written_values TEXT NOT NULL, read_values TEXT NOT NULL, verdict TEXT NOT NULL CHECK (verdict IN ('pass', 'fail')), reason TEXT NOT NULL);
CREATE INDEX units_by_time ON units (time_ms, id);
PRAGMA user_version = 1;
INSERT INTO units VALUES (7, 1765840756123, 480, '2025-12-16T07:19:16.123+08:00', 'line1-station3', 'level', '00000124', 'V2.3.1', '液位 配置', 'sha256:9f2c', '{"power":"20"}', '{"power":"20"}', 'pass', '');
INSERT INTO units VALUES (9, 1765840757000, 480, '2025-12-16T07:19:17.000+08:00', 'line1-station3', 'smoke', '00000125', 'V1.0', 'smoke-a', 'sha256:11aa', '{"power":"20"}', '{"power":"19"}', 'fail', 'power: 写入 20，读回 19');
