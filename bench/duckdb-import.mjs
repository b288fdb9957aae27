// DuckDB's import of a delimited file, the other yardstick of the load figures
// (bench/load-yardsticks runs it): `node bench/duckdb-import.mjs FILE THREADS`, the package
// installed by that script into the folder TZ_DUCKDB_DIR names. The path goes to DuckDB as a
// parameter of the statement, never inside its text.
import { createRequire } from 'node:module';
import path from 'node:path';

const [file, threads] = process.argv.slice(2);
if (!file || !threads || !process.env.TZ_DUCKDB_DIR) {
    console.error('usage: TZ_DUCKDB_DIR=FOLDER node duckdb-import.mjs FILE THREADS');
    process.exit(2);
}
const require = createRequire(path.join(process.env.TZ_DUCKDB_DIR, 'package.json'));
const { DuckDBInstance } = require('@duckdb/node-api');

const instance = await DuckDBInstance.create(':memory:', { threads: String(threads) });
const connection = await instance.connect();
await connection.run('CREATE TABLE p AS SELECT * FROM read_csv($1)', [file]);
const rows = await connection.runAndReadAll('SELECT count(*) FROM p');
console.log(`${rows.getRows()[0][0]} rows`);
