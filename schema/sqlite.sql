-- The archive's tables on SQLite. Columns stand in insert order; a generated key is
-- "integer primary key autoincrement" so that inserts naming the other columns get it from the server.

create table c_umgu (
  xcode integer primary key autoincrement,
  umguname varchar(20) not null default ''
);

create table c_zipcode (
  xcode varchar(5) not null primary key,
  umgucode integer not null default 0,
  ridongname varchar(20) not null default ''
);
create index ix_zipcode_umgu on c_zipcode (umgucode, ridongname);

create table c_member (
  xcode integer primary key autoincrement,
  xname varchar(20) not null default '',
  xid varchar(10) not null default '',
  xpass text not null default '',
  xmark varchar(50) not null default '',
  xtel varchar(15) not null default '',
  xpower integer not null default 2
);
create index ix_member_xid on c_member (xid);
