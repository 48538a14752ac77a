-- A results file as the second schema wrote it: no address found before the write, no list row.
CREATE TABLE units ( id INTEGER PRIMARY KEY, time_ms INTEGER NOT NULL, utc_offset_min INTEGER NOT NULL, time TEXT NOT NULL, station TEXT NOT NULL, kind TEXT NOT NULL, node_address TEXT NOT NULL, firmware_version TEXT NOT NULL, profile_name TEXT NOT NULL, profile_hash TEXT NOT NULL, written_values TEXT NOT NULL, read_values TEXT NOT NULL, verdict TEXT NOT NULL CHECK (verdict IN ('pass', 'fail')), reason TEXT NOT NULL);
CREATE INDEX units_by_time ON units (time_ms, id);
PRAGMA user_version = 2;
INSERT INTO units VALUES (3, 1765840756123, 480, '2025-12-16T07:19:16.123+08:00', 'line1-station3', 'th', '00001001', 'V1.3', 'th-a', 'sha256:9f2c', '{"network_address":"3"}', '{"network_address":"3"}', 'pass', '');
INSERT INTO units VALUES (4, 1765840757000, 480, '2025-12-16T07:19:17.000+08:00', 'line1-station3', 'th', '00001002', 'V1.3', 'th-a', 'sha256:9f2c', '{"network_address":"3"}', '{"network_address":"4"}', 'fail', 'network_address 写入 3，读回 4');
