-- The archive's tables on SQLite. Columns stand in insert order; a generated key is
-- "integer primary key autoincrement" so that inserts naming the other columns get it from the server.
-- Widths given in bytes are CP949 bytes; a varchar counts characters and so holds them (one Hangul
-- syllable is two bytes, one character). No value is ever NULL: every column has a default.

create table c_umgu (
  xcode integer primary key autoincrement,
  umguname varchar(20) not null default ''
);
create index ix_umgu_name on c_umgu (umguname);

create table c_zipcode (
  xcode varchar(5) not null primary key,
  umgucode integer not null default 0,
  ridongname varchar(20) not null default ''
);
create index ix_zipcode_umgu on c_zipcode (umgucode, ridongname);

-- The category code is typed ("1" and "01" differ) and never changed once registered.
create table c_zimok (
  xcode varchar(2) not null primary key,
  xname varchar(2) not null default '',
  xmark varchar(10) not null default ''
);
create index ix_zimok_name on c_zimok (xname);

create table c_ckkind (
  xcode integer primary key autoincrement,
  xname varchar(50) not null default ''
);
create index ix_ckkind_name on c_ckkind (xname);

create table c_gubun1 (
  code1 integer primary key autoincrement,
  name1 varchar(20) not null default ''
);
create index ix_gubun1_name on c_gubun1 (name1);

create table c_gubun2 (
  code2 integer primary key autoincrement,
  code1 integer not null default 0,
  name2 varchar(20) not null default ''
);
create index ix_gubun2_parent on c_gubun2 (code1, name2);

create table c_gubun3 (
  code3 integer primary key autoincrement,
  code2 integer not null default 0,
  name3 varchar(20) not null default ''
);
create index ix_gubun3_parent on c_gubun3 (code2, name3);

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
create index ix_member_name on c_member (xname);

-- Scratch tables of the file analysis report: emptied and refilled by each run, read whole.
-- c_azcard's third value is always written 0 and never read; it is named xzero after that value.
create table c_azcard (
  xcode varchar(5) not null default '',
  gubun integer not null default 0,
  xzero integer not null default 0,
  xcount integer not null default 0
);

-- xdate holds a branch ("1", "2") or a drawing year.
create table c_azck (
  xdate varchar(4) not null default '',
  xcount integer not null default 0
);

-- Survey result drawings. Years, sheet numbers, corner coordinates, dates and times are texts of
-- digits as typed; path and name have no fixed width.
create table c_ckfile (
  xbun integer primary key autoincrement,
  xdate varchar(4) not null default '',
  xkind integer not null default 0,
  xscale integer not null default 0,
  doho varchar(3) not null default '',
  xno integer not null default 0,
  ltx varchar(7) not null default '',
  lty varchar(7) not null default '',
  rtx varchar(7) not null default '',
  rty varchar(7) not null default '',
  rbx varchar(7) not null default '',
  rby varchar(7) not null default '',
  lbx varchar(7) not null default '',
  lby varchar(7) not null default '',
  remark varchar(100) not null default '',
  path text not null default '',
  name text not null default '',
  iuser integer not null default 0,
  idate varchar(8) not null default '',
  itime varchar(4) not null default ''
);
create index ix_ckfile_name on c_ckfile (name);
create index ix_ckfile_kind on c_ckfile (xkind);
create index ix_ckfile_xdate on c_ckfile (xdate);
create index ix_ckfile_xno on c_ckfile (xno);

-- Lots of a drawing: identified by the first six columns, no key of their own.
create table c_ckjuso (
  xbun integer not null default 0,
  xcode varchar(5) not null default '',
  san integer not null default 0,
  juso1 varchar(4) not null default '',
  juso2 varchar(4) not null default '',
  zimok varchar(2) not null default '',
  xv integer not null default 0,
  yv integer not null default 0
);
create index ix_ckjuso_xbun on c_ckjuso (xbun);
create index ix_ckjuso_lot on c_ckjuso (xcode, san, juso1, juso2);
-- The lot-number index of the arrows, as c_cardfile's.
create index if not exists ix_ckjuso_lotnumber on c_ckjuso
  (xcode, san, (cast(coalesce(nullif(trim(juso1), ''), '0') as integer)), (cast(coalesce(nullif(trim(juso2), ''), '0') as integer)), juso1, juso2);

create table c_ckextfile (
  xbun integer not null default 0,
  kind integer not null default 0,
  name text not null default ''
);
create index ix_ckextfile_xbun on c_ckextfile (xbun);

create table c_ckidx (
  xbun integer primary key autoincrement,
  xno integer not null default 0,
  name text not null default '',
  iuser integer not null default 0,
  idate varchar(8) not null default '',
  itime varchar(4) not null default ''
);
create index ix_ckidx_xno on c_ckidx (xno);

create table c_mzfile (
  xbun integer primary key autoincrement,
  xdate varchar(4) not null default '',
  xkind integer not null default 0,
  xscale integer not null default 0,
  doho varchar(3) not null default '',
  remark varchar(100) not null default '',
  path text not null default '',
  name text not null default ''
);
create index ix_mzfile_name on c_mzfile (name);

create table c_mzjuso (
  xbun integer not null default 0,
  xcode varchar(5) not null default '',
  san integer not null default 0,
  juso1 varchar(4) not null default '',
  juso2 varchar(4) not null default '',
  zimok varchar(2) not null default ''
);
create index ix_mzjuso_xbun on c_mzjuso (xbun);
create index ix_mzjuso_lot on c_mzjuso (xcode, san, juso1, juso2);
-- The lot-number index of the arrows, as c_cardfile's.
create index if not exists ix_mzjuso_lotnumber on c_mzjuso
  (xcode, san, (cast(coalesce(nullif(trim(juso1), ''), '0') as integer)), (cast(coalesce(nullif(trim(juso2), ''), '0') as integer)), juso1, juso2);

create table c_wdfile (
  xbun integer primary key autoincrement,
  xcode varchar(5) not null default '',
  doho varchar(3) not null default '',
  xscale integer not null default 0,
  remark varchar(100) not null default '',
  path text not null default '',
  name text not null default ''
);
create index ix_wdfile_xcode on c_wdfile (xcode);

create table c_pdfile (
  xbun integer primary key autoincrement,
  xcode varchar(5) not null default '',
  doho varchar(3) not null default '',
  xscale integer not null default 0,
  remark varchar(100) not null default '',
  path text not null default '',
  name text not null default ''
);
create index ix_pdfile_xcode on c_pdfile (xcode);

-- First parcel master maps are loaded by other means and only read here. Their columns follow
-- the other sheet tables: key, region, sheet number, then work start and completion dates
-- ("YYYYMMDD"), scale, folder and file. The sheet number has no width of its own here.
create table c_orgwd (
  xbun integer primary key autoincrement,
  xcode varchar(5) not null default '',
  doho text not null default '',
  sdate varchar(8) not null default '',
  edate varchar(8) not null default '',
  xscale integer not null default 0,
  path text not null default '',
  name text not null default ''
);
create index ix_orgwd_xcode on c_orgwd (xcode);

create table c_cardfile (
  xbun integer primary key autoincrement,
  xcode varchar(5) not null default '',
  gubun integer not null default 0,
  juso1 varchar(4) not null default '',
  juso2 varchar(4) not null default '',
  juso3 varchar(100) not null default '',
  frck integer not null default 0,
  path text not null default '',
  name text not null default ''
);
create index ix_cardfile_lot on c_cardfile (xcode, juso1, juso2);
create index ix_cardfile_gubun on c_cardfile (gubun);
-- The arrows compare lot numbers as integers: indexing the very expressions they compare and order
-- by lets a step read a few index entries however large the register grows; the numbers as stored
-- ride along, so the step reads the index alone and a server's plan for any lot prefers it to
-- walking the village through the text index. Added to older databases when the program opens them.
create index if not exists ix_cardfile_lotnumber on c_cardfile
  (xcode, (cast(coalesce(nullif(trim(juso1), ''), '0') as integer)), (cast(coalesce(nullif(trim(juso2), ''), '0') as integer)), juso1, juso2);

-- Document kinds: the code is typed by the user, unique and never changed once stored.
create table c_idnkind (
  xcode integer not null primary key,
  xname varchar(100) not null default ''
);
create index ix_idnkind_name on c_idnkind (xname);

create table c_hzkind (
  xcode integer not null primary key,
  xname varchar(50) not null default ''
);
create index ix_hzkind_name on c_hzkind (xname);

-- Change types are loaded by other means and only read; the names have no width of their own.
create table c_idngubun (
  xcode integer not null primary key,
  xname text not null default ''
);
create index ix_idngubun_name on c_idngubun (xname);

-- Volumes. The registration token (15 to 20 characters) finds a new row again.
create table c_hzbook (
  xcode integer primary key autoincrement,
  sdate varchar(4) not null default '',
  edate varchar(8) not null default '',
  zname varchar(50) not null default '',
  xarea real not null default 0,
  jbct integer not null default 0,
  jact integer not null default 0,
  obct integer not null default 0,
  oact integer not null default 0,
  regcode varchar(20) not null default ''
);
create index ix_hzbook_regcode on c_hzbook (regcode);
create index ix_hzbook_sdate on c_hzbook (sdate);
create index ix_hzbook_zname on c_hzbook (zname);

create table c_idnbook (
  xcode integer primary key autoincrement,
  sdate varchar(4) not null default '',
  kname varchar(50) not null default '',
  bname varchar(200) not null default '',
  regcode varchar(20) not null default ''
);
create index ix_idnbook_regcode on c_idnbook (regcode);
create index ix_idnbook_sdate on c_idnbook (sdate);

-- Pages are keyed by volume and page number, but inserting or restoring a page renumbers the
-- following pages with one "fcode = fcode + 1" (or "- 1") update; a unique key would refuse that
-- update half-way on SQLite, so the windows keep the numbers unique and these are plain indexes.
create table c_hzfile (
  xcode integer not null default 0,
  fcode integer not null default 0,
  xkind integer not null default 0,
  zcode1 integer not null default 0,
  zcode2 integer not null default 0,
  ct1 integer not null default 0,
  ct2 integer not null default 0,
  path text not null default '',
  name text not null default ''
);
create index ix_hzfile_page on c_hzfile (xcode, fcode);
create index ix_hzfile_kind on c_hzfile (xkind);

create table c_idnfile (
  xcode integer not null default 0,
  fcode integer not null default 0,
  xkind integer not null default 0,
  gkind integer not null default 0,
  path text not null default '',
  name text not null default ''
);
create index ix_idnfile_page on c_idnfile (xcode, fcode);
create index ix_idnfile_kind on c_idnfile (xkind);

-- Owners and lots of a page, found by their page (volume code and page number); a page may hold
-- the same owner or lot twice.
create table c_idnown (
  xcode integer not null default 0,
  fcode integer not null default 0,
  oname varchar(50) not null default '',
  oreg varchar(13) not null default ''
);
create index ix_idnown_page on c_idnown (xcode, fcode);
create index ix_idnown_name on c_idnown (oname);
create index ix_idnown_oreg on c_idnown (oreg);

create table c_hzown (
  xcode integer not null default 0,
  fcode integer not null default 0,
  oname varchar(50) not null default '',
  oreg varchar(13) not null default ''
);
create index ix_hzown_page on c_hzown (xcode, fcode);
create index ix_hzown_name on c_hzown (oname);
create index ix_hzown_oreg on c_hzown (oreg);

create table c_idnbefor (
  xcode integer not null default 0,
  fcode integer not null default 0,
  zipcode varchar(5) not null default '',
  san integer not null default 0,
  juso1 integer not null default 0,
  juso2 integer not null default 0
);
create index ix_idnbefor_page on c_idnbefor (xcode, fcode);
create index ix_idnbefor_lot on c_idnbefor (zipcode, san, juso1, juso2);

create table c_idnafter (
  xcode integer not null default 0,
  fcode integer not null default 0,
  zipcode varchar(5) not null default '',
  san integer not null default 0,
  juso1 integer not null default 0,
  juso2 integer not null default 0
);
create index ix_idnafter_page on c_idnafter (xcode, fcode);
create index ix_idnafter_lot on c_idnafter (zipcode, san, juso1, juso2);

create table c_hzbefor (
  xcode integer not null default 0,
  fcode integer not null default 0,
  zipcode varchar(5) not null default '',
  san integer not null default 0,
  juso1 integer not null default 0,
  juso2 integer not null default 0
);
create index ix_hzbefor_page on c_hzbefor (xcode, fcode);
create index ix_hzbefor_lot on c_hzbefor (zipcode, san, juso1, juso2);
-- Replotting plans step over their lots whatever the forest mark.
create index if not exists ix_hzbefor_lotnumber on c_hzbefor (zipcode, juso1, juso2);

create table c_hzafter (
  xcode integer not null default 0,
  fcode integer not null default 0,
  zipcode varchar(5) not null default '',
  san integer not null default 0,
  juso1 integer not null default 0,
  juso2 integer not null default 0
);
create index ix_hzafter_page on c_hzafter (xcode, fcode);
create index ix_hzafter_lot on c_hzafter (zipcode, san, juso1, juso2);
create index if not exists ix_hzafter_lotnumber on c_hzafter (zipcode, juso1, juso2);

-- Operations whose rows are committed while their journal file may still be on a desktop: the
-- row is written in the operation's own transaction, so recovery finishes an operation that has
-- one and undoes one that has none. Added to older databases when the program opens them.
create table if not exists c_journal (
  opid varchar(200) not null primary key
);
